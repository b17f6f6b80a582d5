// The call output: its form, and which passes it covers.
#include <gtest/gtest.h>

#include <sstream>

#include "sim.h"
#include "support/call_log.h"
#include "support/headless.h"
#include "support/sim_runner.h"

namespace {

using platform::CallArg;

// Checks the JSON line written for each logged platform call, at three levels: a record built by
// hand, the sim's hooks driven through the platform without the game, and the sim binary run with
// options. The range given to --calls includes both ends, and pass 0 holds what happens before the
// first clear.
TEST(SimCalls, OneObjectWithArgumentsUnderTheirNames) {
  platform::CallRecord call{7, "DrawImageRotated", {}, 0};
  // The kind picks which slot is printed: the integer here, while the unused double and text stay
  // out of the output.
  call.args.push_back({"x", CallArg::Int, 300, 0, ""});
  call.args.push_back({"scale", CallArg::Double, 0, 1.0, ""});
  // A float 0.1 widened to double; all its digits are printed so that it reads back unchanged.
  call.args.push_back({"angle", CallArg::Double, 0, 0.10000000149011612, ""});
  call.args.push_back({"handle", CallArg::Int, 12, 0, ""});
  call.args.push_back({"file", CallArg::Text, 0, 0, "img/player/player0.png"});
  std::ostringstream out;
  sim::WriteLine(out, sim::CallToJson(call));
  // Compared as raw text, since parsing would lose the order of the names.
  EXPECT_EQ(out.str(),
            "{\"pass\":7,\"op\":\"DrawImageRotated\",\"x\":300,\"scale\":1.0,"
            "\"angle\":0.10000000149011612,\"handle\":12,"
            "\"file\":\"img/player/player0.png\",\"result\":0}\n");
}

TEST(SimCalls, TextThatIsNotUtf8StillPrints) {
  platform::CallRecord call{1, "DrawTextAt", {}, -1};
  // 0x91 cannot start a UTF-8 sequence, and nlohmann's dump throws on such text unless told to
  // replace or ignore it.
  call.args.push_back({"text", CallArg::Text, 0, 0, std::string("\x91\x80", 2)});
  std::ostringstream out;
  sim::WriteLine(out, sim::CallToJson(call));
  auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["op"], "DrawTextAt");
  EXPECT_EQ(j["result"], -1);
  EXPECT_TRUE(j["text"].is_string());
}

// The hook prints the log of the passes asked for and empties it, so a long
// run keeps no log. Driven through the platform without the game.
TEST(SimCalls, HookPrintsTheRangeAndClearsTheLog) {
  sim::Options o;
  std::string error;
  ASSERT_TRUE(sim::ParseOptions({"--frames", "4", "--calls", "0:2"}, o, error)) << error;
  std::ostringstream text;
  StartHeadless(sim::MakeConfig(o, text));
  SetWindowCaption("before");  // after LibraryStart, still pass 0
  for (int pass = 1; pass <= 4; ++pass) {
    ClearDrawTarget();
    // The pass number doubles as the value, so the blends that come through name their passes: 1
    // and 2, not 3 and 4.
    SetBlendMode(1, pass);
    PresentBackBuffer();
    // Emptied at each pass's end (the flip itself may land after the hook).
    EXPECT_LE(platform::CallLog().size(), 1u) << pass;
  }
  // Prints what was logged after the last hook, still limited to the range, so leftovers of pass 4
  // stay out.
  sim::FlushCalls(o, text);

  std::vector<nlohmann::json> lines;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(lines.empty());
  int lastPass = 0;
  bool sawCaption = false;
  std::vector<long long> blends;
  for (const auto& j : lines) {
    int pass = j["pass"];
    EXPECT_GE(pass, lastPass);  // in call order
    EXPECT_LE(pass, 2);
    EXPECT_TRUE(j.contains("result"));
    lastPass = pass;
    // The op is tested first because only some calls have a text, and operator[] on a const json
    // must not be given a missing key.
    if (j["op"] == "SetWindowCaption" && j["text"] == "before") {
      sawCaption = true;
      EXPECT_EQ(pass, 0);
    }
    if (j["op"] == "SetBlendMode") blends.push_back(j["value"]);
  }
  EXPECT_TRUE(sawCaption);
  EXPECT_EQ(blends, (std::vector<long long>{1, 2}));
}

// End to end through the game's start-up.
TEST(SimCallsRun, StartUpIsPassZero) {
  SimRun run = RunSimBinary({"--frames", "3", "--calls", "0:1"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  auto caption = run.Calls("SetWindowCaption");
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0]["pass"], 0);
  EXPECT_EQ(caption[0]["text"], "Sorvanne");
  auto start = run.Calls("LibraryStart");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["result"], 0);
  auto clears = run.Calls("ClearDrawTarget");
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0]["pass"], 1);
  for (const auto& c : run.Calls()) {
    EXPECT_GE(c["pass"], 0);
    EXPECT_LE(c["pass"], 1);
  }
  // Loaded files come with their handles.
  bool sawFile = false;
  for (const auto& c : run.Calls("LoadSoundFile")) sawFile = sawFile || c.contains("file");
  EXPECT_TRUE(sawFile);
}

TEST(SimCallsRun, LaterRangeLeavesStartUpOut) {
  SimRun run = RunSimBinary({"--frames", "5", "--calls", "2:3"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.Calls("SetWindowCaption").empty());
  std::vector<int> clears;
  for (const auto& c : run.Calls("ClearDrawTarget")) clears.push_back(c["pass"]);
  EXPECT_EQ(clears, (std::vector<int>{2, 3}));
  for (const auto& c : run.Calls()) {
    EXPECT_GE(c["pass"], 2);
    EXPECT_LE(c["pass"], 3);
  }
}

TEST(SimCallsRun, TheLastPassIncludesTheShutdown) {
  SimRun run = RunSimBinary({"--frames", "2", "--calls", "2:2"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The shutdown comes after the loop but opens no new pass, so it carries the number of the last
  // one. The message call that ends the loop returns -1.
  auto shutdown = run.Calls("LibraryShutdown");
  ASSERT_EQ(shutdown.size(), 1u);
  EXPECT_EQ(shutdown[0]["pass"], 2);
  auto messages = run.Calls("ProcessMessage");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back()["result"], -1);
}

}  // namespace
