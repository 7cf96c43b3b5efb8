#include "game/progress/xml_helper.h"

#include <charconv>
#include <pugixml.hpp>
#include <system_error>
#include <utility>

#include "engine/base/text_escape.h"

namespace game::xml_detail {
namespace {

static_assert(sizeof(int) == 4, "record properties are 32-bit integers");

using Kind = XmlError::Kind;

[[noreturn]] void fail(std::string_view label, std::string_view what, Kind kind = Kind::Damaged) {
  throw XmlError(std::string(label) + ": " + std::string(what), kind);
}


class StringWriter final : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

// --- reading --------------------------------------------------------------------------------

/// The encoding to read with: UTF-8 unless a byte-order mark names another one. A declared
/// encoding is not trusted: we only ever write UTF-8.
pugi::xml_encoding encodingOf(std::string_view b, std::size_t& unit) {
  const auto starts = [&](std::string_view bom) { return b.substr(0, bom.size()) == bom; };
  using namespace std::string_view_literals;
  if (starts("\x00\x00\xFE\xFF"sv)) return unit = 4, pugi::encoding_utf32_be;
  if (starts("\xFF\xFE\x00\x00"sv)) return unit = 4, pugi::encoding_utf32_le;
  if (starts("\xFE\xFF"sv)) return unit = 2, pugi::encoding_utf16_be;
  if (starts("\xFF\xFE"sv)) return unit = 2, pugi::encoding_utf16_le;
  return unit = 1, pugi::encoding_utf8;
}

/// The parser stops at a NUL character and keeps what it had; XML allows none anywhere.
void rejectNul(std::string_view bytes, std::size_t unit, std::string_view label) {
  for (std::size_t at = 0; at + unit <= bytes.size(); at += unit) {
    if (bytes.substr(at, unit).find_first_not_of('\0') == std::string_view::npos)
      fail(label, "not well-formed XML at offset " + std::to_string(at) + ": NUL character");
  }
}

/// The one root element; declarations, comments and a doctype may stand around it, text may not.
pugi::xml_node rootOf(const pugi::xml_document& doc, std::string_view label) {
  pugi::xml_node root;
  bool first = true;
  for (pugi::xml_node n : doc.children()) {
    switch (n.type()) {
      case pugi::node_element:
        if (root) fail(label, "not well-formed XML: more than one root element");
        root = n;
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        fail(label, "not well-formed XML: text outside the root element");
      case pugi::node_declaration:
        if (!first) fail(label, "not well-formed XML: XML declaration not at the start");
        break;
      default:
        break;
    }
    first = false;
  }
  if (!root) fail(label, "not well-formed XML: no root element");
  return root;
}

/// The namespace an element declares for itself (the root's is checked first, so a child's
/// inherited namespace is always none).
std::string_view ownNamespace(pugi::xml_node n) { return n.attribute("xmlns").value(); }

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int parseInt(pugi::xml_node element, std::string_view name, std::string_view label) {
  std::string text;
  for (pugi::xml_node c : element.children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      text += c.value();
    else if (c.type() == pugi::node_element)
      fail(label, std::string(name) + ": holds an element, expected a whole number");
  }
  std::string_view digits = text;
  while (!digits.empty() && isXmlSpace(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && isXmlSpace(digits.back())) digits.remove_suffix(1);

  // from_chars takes an optional '-' and decimal digits only: no '+', no spaces, no hex.
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (ec == std::errc::result_out_of_range)
    fail(label, std::string(name) + ": " + engine::quote(digits) + " does not fit a 32-bit integer");
  if (ec != std::errc() || ptr != end)
    fail(label, std::string(name) + ": " + engine::quote(digits) + " is not a whole number");
  return value;
}

}  // namespace

std::string writeText(std::string_view root, std::span<const Field> fields) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node top = doc.append_child(std::string(root).c_str());
  top.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  top.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  for (const Field& f : fields) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, f.value);
    (void)ec;  // 16 bytes hold any int
    *end = '\0';
    top.append_child(std::string(f.name).c_str()).text().set(digits);
  }
  StringWriter out;
  // Our own declaration node instead of pugixml's, so the encoding is spelled as we want it.
  doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  // save always ends the root's line; the file has no line break after the root.
  if (!out.text.empty() && out.text.back() == '\n') out.text.pop_back();
  return std::move(out.text);
}

void readText(std::string_view bytes, std::string_view label, std::string_view root,
              std::span<Field> fields) {
  if (bytes.empty()) fail(label, "the file is empty");
  std::size_t unit = 1;
  const pugi::xml_encoding encoding = encodingOf(bytes, unit);
  rejectNul(bytes, unit, label);

  pugi::xml_document doc;
  // Fragment parsing keeps text outside the root, so that rootOf can refuse it.
  const unsigned options = pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), options, encoding);
  if (!parsed) {
    fail(label, "not well-formed XML at offset " + std::to_string(parsed.offset) + ": " +
                    parsed.description());
  }
  const pugi::xml_node top = rootOf(doc, label);
  if (top.name() != root)
    fail(label, "root element is " + engine::quote(top.name()) + ", expected '" + std::string(root) + "'");
  if (!ownNamespace(top).empty()) {
    fail(label, "root element '" + std::string(root) + "' is in namespace " +
                    engine::quote(ownNamespace(top)) + ", expected none");
  }

  for (Field& f : fields) {
    pugi::xml_node found;
    for (pugi::xml_node c : top.children()) {
      // Unknown elements, and ours in another namespace, are someone else's: skipped.
      if (c.type() != pugi::node_element || c.name() != f.name || !ownNamespace(c).empty())
        continue;
      if (found) fail(label, std::string(f.name) + " appears more than once");
      found = c;
    }
    if (!found) fail(label, std::string(f.name) + " is missing");
    f.value = parseInt(found, f.name, label);
  }
}

}  // namespace game::xml_detail
