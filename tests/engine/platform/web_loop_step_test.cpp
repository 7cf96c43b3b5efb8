// The browser calls each frame from C: whatever a frame throws must stop there, as one line,
// and end the game instead of unwinding into the page's loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/platform/web_loop.h"

namespace {

using engine::StepEnd;

// One frame function, how guardedStep must class its outcome, and the exact text it must write,
// newline included.
struct Step {
  const char* name;
  std::function<bool()> step;
  StepEnd end;
  std::string err;
};

class WebLoopStep : public ::testing::TestWithParam<Step> {};

TEST_P(WebLoopStep, NothingGetsThroughAndAFailureIsOneLine) {
  // A real stream is needed because guardedStep writes to a FILE; this one is deleted when closed.
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(engine::guardedStep(GetParam().step, err), GetParam().end);
  // Goes back to the start to read what was written; C also requires a repositioning or flush
  // between writing and reading on one stream.
  std::rewind(err);
  std::string text;
  // The character stays an int until it is compared, since EOF lies outside the range of unsigned
  // char values.
  for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
  std::fclose(err);
  EXPECT_EQ(text, GetParam().err);
}

// The thrown 42 has no what() to quote, hence the fixed words. The empty function throws
// std::bad_function_call when called, so a missing frame ends as a failure like the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebLoopStep,
    ::testing::Values(Step{"GoesOn", [] { return true; }, StepEnd::Running, ""},
                      Step{"EndsAsAsked", [] { return false; }, StepEnd::Ended, ""},
                      Step{"AStandardException",
                           []() -> bool { throw std::runtime_error("the scene is gone"); },
                           StepEnd::Failed, "candybeam: the game stopped: the scene is gone\n"},
                      Step{"SomethingElseThrown", []() -> bool { throw 42; }, StepEnd::Failed,
                           "candybeam: the game stopped: unknown exception\n"},
                      Step{"NoFrameAtAll", std::function<bool()>{}, StepEnd::Failed,
                           "candybeam: the game stopped: bad_function_call\n"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
