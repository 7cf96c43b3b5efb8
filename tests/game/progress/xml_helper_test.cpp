/*
 * Tests the XML writer and reader first on text in memory, then on files, then with the writing
 * process stopped midway. The text tests use two record types to show that names and order come
 * from the record's own description. The failure tests first save a good file, fork a child that
 * saves over it under a limit or until it is killed, and let the parent judge what is on disk. A
 * save must leave the old record or the new one, whole in either case.
 */
#include "game/progress/xml_helper.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "game/progress/xml_data.h"

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using game::XmlData;
using game::XmlError;
using game::XmlHelper;

/// A record of another shape: the writer must follow its name and property order.
struct Medals {
  // Declared Gold first but listed Silver first below, so the output shows which of the two orders
  // the writer follows.
  int Gold = 0;
  int Silver = 0;
  int Bronze = 0;

  // Becomes the root element's name, and a reader refuses a file whose root has another.
  static constexpr std::string_view kXmlName = "Medals";
  static constexpr auto kProperties = std::tuple{game::XmlProperty{"Silver", &Medals::Silver},
                                                 game::XmlProperty{"Gold", &Medals::Gold},
                                                 game::XmlProperty{"Bronze", &Medals::Bronze}};
};

TEST(XmlHelperTextTest, WritesTheRecordNamedAfterItsTypeInPropertyOrder) {
  EXPECT_EQ(XmlHelper::ToXMLText(Medals{3, -20, 0}),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Medals xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <Silver>-20</Silver>\n"
            "  <Gold>3</Gold>\n"
            "  <Bronze>0</Bronze>\n"
            "</Medals>");
}

TEST(XmlHelperTextTest, ReadsBackWhatItWrote) {
  // Both ends of int go through both fields, so a narrower type or a lost sign on either would
  // show.
  for (const XmlData d : {XmlData{INT_MAX, INT_MIN}, XmlData{INT_MIN, INT_MAX}, XmlData{0, -1}}) {
    const XmlData back = XmlHelper::DeserializeFromXMLText<XmlData>(XmlHelper::ToXMLText(d), "t");
    EXPECT_EQ(back.MaxAllowLevel, d.MaxAllowLevel);
    EXPECT_EQ(back.BestScore, d.BestScore);
  }
  // The elements come in an order of their own and without the XML declaration: fields are matched
  // by name, not by position.
  const Medals m = XmlHelper::DeserializeFromXMLText<Medals>(
      "<Medals><Bronze>1</Bronze><Gold>2</Gold><Silver>3</Silver></Medals>", "t");
  EXPECT_EQ(m.Gold, 2);
  EXPECT_EQ(m.Silver, 3);
  EXPECT_EQ(m.Bronze, 1);
}

TEST(XmlHelperTextTest, AnotherRecordsFileIsRefused) {
  // The second argument is not opened as a file here; it is the name the error message begins
  // with.
  try {
    (void)XmlHelper::DeserializeFromXMLText<Medals>(XmlHelper::ToXMLText(XmlData{1, 2}), "m.xml");
    FAIL() << "read a Medals from an XmlData file";
  } catch (const XmlError& e) {
    EXPECT_STREQ(e.what(), "m.xml: root element is 'XmlData', expected 'Medals'");
  }
}

class XmlHelperFileTest : public testing::Test {
 protected:
  [[nodiscard]] std::string file() const { return folder_ + "/levels.xml"; }
  [[nodiscard]] std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  [[nodiscard]] std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  // Must stay above folder_, which refers to a string inside it: members are initialised in the
  // order they are declared.
  testing_support::TempFolder temp_{"xml_helper_test"};
  const std::string& folder_ = temp_.path();
};

TEST_F(XmlHelperFileTest, AMissingFileIsAnErrorNamingIt) {
  try {
    (void)XmlHelper::DeserializeFromXML<XmlData>(file());
    FAIL() << "read a file that is not there";
  } catch (const XmlError& e) {
    EXPECT_EQ(std::string(e.what()), file() + ": cannot open: No such file or directory");
  }
}

TEST_F(XmlHelperFileTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
  // Puts a good file in place, so that there is something to lose when the second save fails.
  XmlHelper::SerializeToXML(XmlData{4, 40}, file());
  const std::string old = read();

  // In a child, so the file-size limit that makes the write fail binds nobody else.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 16 bytes is less than the XML declaration alone, so the save cannot finish. With SIGXFSZ
    // ignored, the write returns an error instead of ending the child.
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Each way out has its own exit code for the parent to report. _exit skips the exit handlers
    // and stream buffers copied from the parent.
    try {
      XmlHelper::SerializeToXML(XmlData{9, 90}, file());
      ::_exit(1);
    } catch (const XmlError& e) {
      ::_exit(std::string(e.what()).rfind(file() + ": cannot write: ", 0) == 0 ? 0 : 2);
    } catch (...) {
      ::_exit(3);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code below means something only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: wrong message, 3: wrong type";
  EXPECT_EQ(read(), old);
  EXPECT_EQ(folderNames(), std::vector<std::string>{"levels.xml"}) << "temporary file left";
}

// A saver killed at any moment leaves either the file it was replacing or the one it was
// writing: never a missing, empty or partial file.
TEST_F(XmlHelperFileTest, ASaverKilledAtRandomMomentsNeverLeavesAPartialFile) {
  XmlHelper::SerializeToXML(XmlData{0, 0}, file());
  // The fixed seed repeats the same delays in each run, though where a kill lands still depends on
  // the machine.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(0, 5000);
  // Ends the loop early on a slow machine; the check after it still demands 100 kills.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);

  int stored = 0;  // the value the file held after the last kill
  int kills = 0;
  int completedSaves = 0;
  for (; kills < 200 && std::chrono::steady_clock::now() < deadline; ++kills) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const int first = stored + 1;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      // Each set is tied together (best = -3 * level) and larger than the one before; a byte
      // down the pipe tells the parent a save has returned.
      for (int n = first;; ++n) {
        try {
          XmlHelper::SerializeToXML(XmlData{n, -3 * n}, file());
        } catch (...) {
          ::_exit(3);
        }
        // Written after the save returns, so the count can be one behind the file if the kill
        // falls between the two.
        if (::write(done[1], "s", 1) != 1) ::_exit(4);
      }
    }
    ::close(done[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
    int saves = 0;
    char buffer[256];
    // Bytes sent before the kill are still in the pipe. The loop ends because the parent has
    // closed its write end and the child's went with it.
    for (ssize_t n; (n = ::read(done[0], buffer, sizeof buffer)) > 0;) saves += static_cast<int>(n);
    ::close(done[0]);
    completedSaves += saves;

    // The last save that returned, or the one under way when the kill came.
    const int lastDone = saves == 0 ? stored : first + saves - 1;
    const std::string bytes = read();
    XmlData d;
    ASSERT_NO_THROW(d = XmlHelper::DeserializeFromXML<XmlData>(file()))
        << "kill " << kills << " left: '" << bytes << "'";
    // Writing the parsed record again must give the same bytes, which rules out leftovers that the
    // parser might pass over.
    ASSERT_EQ(bytes, XmlHelper::ToXMLText(d)) << "kill " << kills;
    ASSERT_EQ(d.BestScore, -3 * d.MaxAllowLevel);
    ASSERT_TRUE(d.MaxAllowLevel == lastDone || d.MaxAllowLevel == first + saves)
        << "kill " << kills << ": file holds " << d.MaxAllowLevel << ", last save done "
        << lastDone;
    // The next child starts above this value, so old and new records stay distinguishable.
    stored = d.MaxAllowLevel;
  }
  EXPECT_GE(kills, 100) << "too slow to be a fair trial";
  EXPECT_GT(completedSaves, 0) << "no save finished before its kill";
}

}  // namespace
