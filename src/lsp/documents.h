// The documents the client has opened, as it last sent them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lsp/analysis.h"
#include "lsp/converted_lines.h"
#include "lsp/positions.h"
#include "lsp/protocol.h"

namespace quorvane::lsp {

struct document {
  std::string uri;
  int version = 0;
  std::string text;
  line_index lines;
  analysis facts;             // what the listing says, made again after each change
  converted_lines converted;  // its lines as converted, kept from change to change

  /// The protocol's range of the bytes [from, to).
  json range(std::size_t from, std::size_t to, encoding e) const;
  json position_at(std::size_t offset, encoding e) const;
  /// The byte offset of a protocol position (an object with line and
  /// character); a request_error when it is none.
  std::size_t offset_of(const json& position, encoding e) const;
};

/// Applies one of didChange's contentChanges: with a range, that range
/// replaced by its text; without one, the whole text.
void apply_change(document& d, const json& change, encoding e);

class document_store {
 public:
  document& open(const std::string& uri, int version, std::string text);
  void close(const std::string& uri) { docs_.erase(uri); }
  /// The open document, or nullptr.
  document* find(const std::string& uri);
  /// The open document named by params.textDocument.uri; a request_error
  /// when there is none.
  document& named_in(const json& params);
  std::map<std::string, std::unique_ptr<document>>& all() { return docs_; }

 private:
  std::map<std::string, std::unique_ptr<document>> docs_;
};

}  // namespace quorvane::lsp
