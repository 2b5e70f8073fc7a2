#include "lsp/documents.h"

#include <cstdint>
#include <limits>

namespace quorvane::lsp {

json document::position_at(std::size_t offset, encoding e) const {
  position p = lines.position_of(text, offset, e);
  return {{"line", p.line}, {"character", p.character}};
}

json document::range(std::size_t from, std::size_t to, encoding e) const {
  return {{"start", position_at(from, e)}, {"end", position_at(to, e)}};
}

namespace {

// A line or character of a position: the protocol's uinteger, 0 to 2^31-1.
// A value outside it is refused, not cut to 32 bits or taken as 0.
int position_part(const json& p, const char* key) {
  const json& v = p[key];
  if (!v.is_number_integer()) throw request_error{invalid_params, "a position needs a line and a character"};
  if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
    throw request_error{invalid_params, std::string("a position's ") + key + " is 0 to 2147483647"};
  return static_cast<int>(v.get<std::uint64_t>());
}

}  // namespace

std::size_t document::offset_of(const json& p, encoding e) const {
  if (!p.is_object() || !p.contains("line") || !p.contains("character"))
    throw request_error{invalid_params, "a position needs a line and a character"};
  return lines.offset_of(text, {position_part(p, "line"), position_part(p, "character")}, e);
}

void apply_change(document& d, const json& change, encoding e) {
  if (!change.is_object() || !change.contains("text") || !change["text"].is_string())
    throw request_error{invalid_params, "a content change needs its text"};
  const std::string& text = change["text"].get_ref<const std::string&>();
  if (!change.contains("range")) {
    d.converted.note_new_text();
    d.text = text;
  } else {
    const json& r = change["range"];
    if (!r.is_object() || !r.contains("start") || !r.contains("end"))
      throw request_error{invalid_params, "a range needs a start and an end"};
    std::size_t from = d.offset_of(r["start"], e), to = d.offset_of(r["end"], e);
    if (to < from) std::swap(from, to);
    d.converted.note_change(d.text, d.lines, from, to, text);
    d.text.replace(from, to - from, text);
  }
  d.lines = line_index(d.text);
}

document& document_store::open(const std::string& uri, int version, std::string text) {
  auto& slot = docs_[uri];
  slot = std::make_unique<document>();
  slot->uri = uri;
  slot->version = version;
  slot->text = std::move(text);
  slot->lines = line_index(slot->text);
  return *slot;
}

document* document_store::find(const std::string& uri) {
  auto it = docs_.find(uri);
  return it == docs_.end() ? nullptr : it->second.get();
}

document& document_store::named_in(const json& params) {
  if (!params.is_object() || !params.contains("textDocument") || !params["textDocument"].is_object() ||
      !params["textDocument"].contains("uri") || !params["textDocument"]["uri"].is_string())
    throw request_error{invalid_params, "textDocument.uri missing"};
  const std::string& uri = params["textDocument"]["uri"].get_ref<const std::string&>();
  if (document* d = find(uri)) return *d;
  throw request_error{invalid_params, "no open document " + uri};
}

}  // namespace quorvane::lsp
