/*
 * Builds each log line and hands it to an optional in-memory list and an optional sink, naming
 * exceptions by their demangled type.
 */
#include "engine/core/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

void Log::write(std::string_view line) {
  if (keep_) lines_.emplace_back(line);
  if (sink_) sink_(line);
}

void Log::exception(const std::exception& e) { write(exceptionTypeName(e) + ": " + e.what()); }

std::string exceptionTypeName(const std::exception& e) {
  const char* raw = typeid(e).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(raw);
}

}  // namespace engine
