#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "game/progress/stored_file.h"

namespace game {

/// Any failure to write or read a record's file: the message names the file and what is wrong.
class XmlError final : public std::runtime_error {
 public:
  /// What a failed read found, so a caller can tell a file worth keeping aside from one that
  /// only could not be read just now.
  enum class Kind {
    Damaged,     ///< no record: bad text, too large, or not a regular file
    Missing,     ///< nothing stands at the path
    Unreadable,  ///< it could not be read now (permissions, I/O, no descriptors left)
    Write,       ///< a write failed
  };
  explicit XmlError(const std::string& what, Kind kind = Kind::Damaged)
      : std::runtime_error(what), kind_(kind) {}
  [[nodiscard]] Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

/// One property of a record: the element name it is stored under and the member that holds it.
template <class Owner>
struct XmlProperty {
  std::string_view name;
  int Owner::*member;
};
template <class Owner>
XmlProperty(std::string_view, int Owner::*) -> XmlProperty<Owner>;

/// A record that `XmlHelper` can store: a root element name and its properties, listed in the
/// order they are written.
template <class T>
concept XmlRecord = std::default_initializable<T> && requires {
  { T::kXmlName } -> std::convertible_to<std::string_view>;
  std::tuple_size<std::remove_cvref_t<decltype(T::kProperties)>>::value;
};

namespace xml_detail {

struct Field {
  std::string_view name;
  int value = 0;
};

/// The document's exact bytes: declaration, root with the schema namespace declarations, one
/// indented child per field, no line break at the end.
[[nodiscard]] std::string writeText(std::string_view root, std::span<const Field> fields);
/// Parses `bytes` and fills every field's value; `label` names the source in messages.
void readText(std::string_view bytes, std::string_view label, std::string_view root,
              std::span<Field> fields);

template <class T>
inline constexpr std::size_t kFieldCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(T::kProperties)>>;

}  // namespace xml_detail

/// Stores a record as a small XML file and reads it back. Throws XmlError on any failure.
class XmlHelper final {
 public:
  /// A save writes "FILE.tmp-XXXXXX" first and renames it over FILE.
  static constexpr const char* kTemporarySuffix = game::kTemporarySuffix;

  XmlHelper() = delete;

  /// Writes `obj` to `fileName`. A failed write leaves the old file as it was.
  template <XmlRecord T>
  static void SerializeToXML(const T& obj, const std::string& fileName) {
    replaceStoredFile(fileName, ToXMLText(obj));
  }

  /// Reads `fileName`; the error's kind says whether the file is damaged, missing or unreadable.
  template <XmlRecord T>
  [[nodiscard]] static T DeserializeFromXML(const std::string& fileName) {
    return DeserializeFromXMLText<T>(readStoredFile(fileName), fileName);
  }

  /// The bytes SerializeToXML writes.
  template <XmlRecord T>
  [[nodiscard]] static std::string ToXMLText(const T& obj) {
    std::array<xml_detail::Field, xml_detail::kFieldCount<T>> fields;
    std::apply(
        [&](const auto&... p) {
          std::size_t i = 0;
          ((fields[i++] = {p.name, obj.*(p.member)}), ...);
        },
        T::kProperties);
    return xml_detail::writeText(T::kXmlName, fields);
  }

  /// Reads a record from a document's bytes; `label` names them in error messages.
  template <XmlRecord T>
  [[nodiscard]] static T DeserializeFromXMLText(std::string_view bytes, std::string_view label) {
    std::array<xml_detail::Field, xml_detail::kFieldCount<T>> fields;
    std::apply(
        [&](const auto&... p) {
          std::size_t i = 0;
          ((fields[i++].name = p.name), ...);
        },
        T::kProperties);
    xml_detail::readText(bytes, label, T::kXmlName, fields);
    T obj;
    std::apply(
        [&](const auto&... p) {
          std::size_t i = 0;
          ((obj.*(p.member) = fields[i++].value), ...);
        },
        T::kProperties);
    return obj;
  }
};

}  // namespace game
