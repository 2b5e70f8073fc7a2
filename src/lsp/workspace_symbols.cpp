// Workspace symbols: the labels and headings of every open document (the
// document symbols of each), those whose name holds the query in any case.
#include <algorithm>
#include <cctype>

#include "lsp/capabilities.h"

namespace quorvane::lsp {

namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return out;
}

}  // namespace

json workspace_symbols(const std::vector<const document*>& open, const json& params, encoding e) {
  std::string query = params.is_object() && params.contains("query") && params["query"].is_string()
                          ? lowered(params["query"].get<std::string>())
                          : "";
  json found = json::array();
  for (const document* d : open)
    for (const json& s : document_symbols(*d, e)) {
      const std::string& name = s["name"].get_ref<const std::string&>();
      if (lowered(name).find(query) == std::string::npos) continue;
      found.push_back({{"name", name},
                       {"kind", s["kind"]},
                       {"containerName", s["detail"]},
                       {"location", {{"uri", d->uri}, {"range", s["selectionRange"]}}}});
    }
  return found;
}

}  // namespace quorvane::lsp
