// The state dump: names, selection of records, number forms, and the
// afterPass hook that prints it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "sim.h"
#include "support/call_log.h"
#include "support/game_test.h"

namespace {

using Names = std::set<std::string>;

// Puts known values into the game's globals, prints them with sim::DumpState and reads the JSON
// back to compare names, selection and exact numbers. The later tests take the hooks that
// sim::MakeConfig builds from command-line options and call them by hand, pass by pass, with the
// output going to a string stream. The name sets are compared whole, so a field added to or
// dropped from the dump needs the matching set changed.
Names KeysOf(const nlohmann::json& j) {
  Names out;
  for (const auto& [key, value] : j.items()) out.insert(key);
  return out;
}

const Names stateNames = {
    "pass",        "scene",        "stage",        "paused",       "stageTimer",
    "lives",       "bombs",        "bombTimer",    "cursor",       "confirmed",
    "fadeCounter", "menuDownPrev", "menuUpPrev",   "menuDownHold", "menuUpHold",
    "menuDownNow", "menuUpNow",    "menuDownEdge", "menuUpEdge",   "cloudScroll",
    "scrollY",     "warningOn",    "warningTimer", "bossDefeated", "bossDefeatedTimer",
    "fpsValue",    "fpsFrames",    "player",       "playerShots",  "enemies"};
const Names playerNames = {"x",
                           "y",
                           "imageNormal",
                           "imageHit",
                           "width",
                           "height",
                           "frameCount",
                           "hitTimer",
                           "radius",
                           "imageShotCentre",
                           "imageShotSide",
                           "imageCellRed",
                           "imageCellYellow",
                           "imageCellGreen",
                           "imageCellEmpty",
                           "shotSound",
                           "hit",
                           "imageHpLogo",
                           "dead",
                           "deathTimer"};
// stream and index are the two array positions, so playerShots[2][14] prints as stream 2, index
// 14; the in-use flag is not printed.
const Names shotNames = {"stream", "index", "x", "y"};
const Names enemyNames = {"index",    "x",        "y",     "width",        "height", "imageNormal",
                          "imageHit", "alive",    "age",   "movePattern",  "radius", "hp",
                          "type",     "hitFlash", "dying", "explodeTimer", "facing", "groups"};
const Names groupNames = {"index",   "inUse",   "pattern", "age",     "colour",
                          "originX", "originY", "targetX", "targetY", "bullets"};
const Names bulletNames = {"k", "active", "burstFrame", "spinDivisor", "cancelled",
                           "x", "y",      "angle",      "heading",     "motionFactor"};

// A field with a scene of every kind of record, each value distinct.
class SimDump : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    Player* ship = player;
    ship->x = 1.0 / 3.0;
    // 0.1 + 0.2 is not the double nearest 0.3, so a printer that rounds to fewer digits would be
    // caught.
    ship->y = 0.1 + 0.2;
    ship->hit = 1;
    ship->dead = 0;
    ship->deathTimer = 17;

    scene = ScenePlay;
    stage = 2;
    confirmed = 1;
    warningOn = 1;
    scrollY = 478.0;
    // The rate for 49 frames in 833 ms: 833 / 49.0 is exactly 17, so this equals 1000 / 17.0.
    fpsValue = 1000 / (833 / 49.0);
    fpsFrames = 12;
    lives = -1;  // hits can take it below 0

    playerShots[0][3] = {310.5, 200.25, 1};
    playerShots[2][14] = {320.0, 100.0, 1};
    playerShots[1][0] = {1.0, 2.0, 0};  // free: left out

    enemies[4].alive = 1;  // alive, no group
    enemies[4].type = 3;
    enemies[4].facing = 1.5707965;
    enemies[4].dying = 1;

    enemies[9].alive = 0;  // gone, but one group still flies
    enemies[9].groups[69].inUse = 1;
    enemies[9].groups[69].pattern = 27;
    enemies[9].groups[69].originX = 250.125;
    enemies[9].groups[68].inUse = 0;  // free group with a stale bullet: left out
    enemies[9].groups[68].bullets[0].active = 1;
    Bullet& b = enemies[9].groups[69].bullets[399];
    b.active = 1;
    b.cancelled = 1;
    b.burstFrame = 3;
    b.angle = 6.283186;
    b.motionFactor = 0.10000000149011612;
    // Set after 399 but listed before it, as the dump goes by position.
    enemies[9].groups[69].bullets[5].active = 1;
    enemies[9].groups[69].bullets[6].active = 0;  // inactive: left out

    enemies[20].alive = 2;  // flags count only at 1: a free record
    // Either flag read as plain true or false would bring this enemy into the list and make it
    // three long.
    enemies[20].groups[0].inUse = 2;
  }
  // Dumps and reads back through text, as a test of the sim would.
  nlohmann::json Dump(sim::DumpShape shape = {}) {
    std::ostringstream out;
    // The pass is handed in rather than read from the platform, so 42 must come back as given.
    sim::WriteLine(out, sim::DumpState(42, shape));
    std::string text = out.str();
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1);  // one line
    return nlohmann::json::parse(text);
  }
};

TEST_F(SimDump, EveryValueAndFieldUnderItsName) {
  nlohmann::json d = Dump();
  EXPECT_EQ(KeysOf(d), stateNames);
  EXPECT_EQ(KeysOf(d["player"]), playerNames);
  // Without the sizes the loops below would pass on empty lists.
  ASSERT_EQ(d["playerShots"].size(), 2u);
  for (const auto& s : d["playerShots"]) EXPECT_EQ(KeysOf(s), shotNames);
  ASSERT_EQ(d["enemies"].size(), 2u);
  for (const auto& e : d["enemies"]) {
    EXPECT_EQ(KeysOf(e), enemyNames);
    for (const auto& g : e["groups"]) {
      EXPECT_EQ(KeysOf(g), groupNames);
      for (const auto& b : g["bullets"]) EXPECT_EQ(KeysOf(b), bulletNames);
    }
  }
}

TEST_F(SimDump, ListsOnlyWhatIsInUse) {
  nlohmann::json d = Dump();
  EXPECT_EQ(d["pass"], 42);
  const auto& shots = d["playerShots"];
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0], (nlohmann::json{{"stream", 0}, {"index", 3}, {"x", 310.5}, {"y", 200.25}}));
  EXPECT_EQ(shots[1]["stream"], 2);
  EXPECT_EQ(shots[1]["index"], 14);

  const auto& list = d["enemies"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["index"], 4);
  EXPECT_EQ(list[0]["type"], 3);
  EXPECT_EQ(list[0]["dying"], 1);
  // A living enemy without groups still prints the name, with an empty array.
  EXPECT_EQ(list[0]["groups"], nlohmann::json::array());
  // Enemy 9 is listed for its group in use although alive is 0, since its bullets are still in
  // flight.
  EXPECT_EQ(list[1]["index"], 9);
  EXPECT_EQ(list[1]["alive"], 0);
  ASSERT_EQ(list[1]["groups"].size(), 1u);
  const auto& g = list[1]["groups"][0];
  EXPECT_EQ(g["index"], 69);
  EXPECT_EQ(g["inUse"], 1);
  EXPECT_EQ(g["pattern"], 27);
  EXPECT_EQ(g["originX"], 250.125);
  // Bullet 6 is inactive; 5 and 399 keep their own positions instead of being renumbered 0 and 1.
  ASSERT_EQ(g["bullets"].size(), 2u);
  EXPECT_EQ(g["bullets"][0]["k"], 5);
  EXPECT_EQ(g["bullets"][1]["k"], 399);
  EXPECT_EQ(g["bullets"][1]["burstFrame"], 3);
  EXPECT_EQ(g["bullets"][1]["cancelled"], 1);
}

TEST_F(SimDump, NumbersKeepTheirExactValues) {
  nlohmann::json d = Dump();
  // Doubles come back bit for bit.
  EXPECT_EQ(d["player"]["x"].get<double>(), 1.0 / 3.0);
  // EXPECT_EQ compares doubles exactly, so losing even the last bit would fail.
  EXPECT_EQ(d["player"]["y"].get<double>(), 0.1 + 0.2);
  EXPECT_EQ(d["fpsValue"].get<double>(), 1000 / 17.0);
  EXPECT_EQ(d["enemies"][0]["facing"].get<double>(), 1.5707965);
  const auto& b = d["enemies"][1]["groups"][0]["bullets"][1];
  EXPECT_EQ(b["angle"].get<double>(), 6.283186);
  EXPECT_EQ(b["motionFactor"].get<double>(), 0.10000000149011612);
  // 478.0 is a whole number and must keep its decimal point in print, or it would be parsed as an
  // integer.
  EXPECT_TRUE(d["scrollY"].is_number_float());
  // Byte flags are numbers, not booleans or characters.
  for (const char* flag : {"confirmed", "warningOn", "bossDefeated"}) {
    // nlohmann turns a C++ bool into true or false, for which is_number_integer is false.
    EXPECT_TRUE(d[flag].is_number_integer()) << flag;
  }
  EXPECT_EQ(d["confirmed"], 1);
  EXPECT_EQ(d["warningOn"], 1);
  EXPECT_TRUE(d["player"]["hit"].is_number_integer());
  EXPECT_EQ(d["player"]["hit"], 1);
  EXPECT_TRUE(b["cancelled"].is_number_integer());
  // A negative count is printed as it is, not clipped to 0 or wrapped to a large unsigned value.
  EXPECT_EQ(d["lives"], -1);
  EXPECT_EQ(d["scene"], ScenePlay);
  EXPECT_EQ(d["fpsFrames"], 12);
}

TEST_F(SimDump, NoBulletsGivesCounts) {
  // Designated initialisers must follow the order in which DumpShape declares its members.
  nlohmann::json d = Dump({.noBullets = true, .noEnemies = false});
  const auto& g = d["enemies"][1]["groups"][0];
  EXPECT_FALSE(g.contains("bullets"));
  EXPECT_EQ(g["activeBullets"], 2);
  Names expected = groupNames;
  expected.erase("bullets");
  expected.insert("activeBullets");
  EXPECT_EQ(KeysOf(g), expected);
}

TEST_F(SimDump, NoEnemiesLeavesThemOut) {
  nlohmann::json d = Dump({.noBullets = false, .noEnemies = true});
  Names expected = stateNames;
  // The name itself goes, unlike an empty list, so a reader can tell left out from none in use.
  expected.erase("enemies");
  EXPECT_EQ(KeysOf(d), expected);
}

using SimDumpNoPlayer = GameTest;

TEST_F(SimDumpNoPlayer, PlayerIsNullBeforeStartUp) {
  nlohmann::json d = sim::DumpState(0, {});
  // The name stays with a null under it, and the two lists are empty arrays.
  EXPECT_TRUE(d["player"].is_null());
  EXPECT_EQ(d["playerShots"], nlohmann::json::array());
  EXPECT_EQ(d["enemies"], nlohmann::json::array());
}

// The hook the platform calls after each pass, driven by hand.
class SimHook : public GameTest {
 protected:
  sim::Options Options(std::vector<std::string> args) {
    sim::Options o;
    std::string error;
    // ASSERT_TRUE returns from the function without a value, so it cannot be used where one must
    // be returned.
    EXPECT_TRUE(sim::ParseOptions(args, o, error)) << error;
    return o;
  }
  std::vector<nlohmann::json> Lines() {
    std::vector<nlohmann::json> out;
    // Works on a copy of the text, so it can be called again and gives everything printed so far.
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // The hook writes here long after MakeConfig has returned, so the stream has to outlive the
  // config.
  std::ostringstream text;
};

TEST_F(SimHook, ConfigCarriesTheOptions) {
  auto o = Options(
      {"--frames", "77", "--seed", "12345", "--calls", "3:9", "--screenshot", "5:/tmp/five.png"});
  auto config = sim::MakeConfig(o, text);
  EXPECT_EQ(config.closeAfterPasses, 77);
  EXPECT_EQ(config.seed, 12345u);
  EXPECT_TRUE(config.logCalls);
  EXPECT_EQ(config.logFirstPass, 3);
  EXPECT_EQ(config.logLastPass, 9);
  ASSERT_EQ(config.screenshots.size(), 1u);
  EXPECT_EQ(config.screenshots[0], (std::pair<int, std::string>{5, "/tmp/five.png"}));
  EXPECT_TRUE(config.afterPass);
  EXPECT_FALSE(config.keys);  // no script: no keys held

  auto quiet = sim::MakeConfig(Options({"--frames", "5"}), text);
  EXPECT_FALSE(quiet.logCalls);  // long runs without --calls keep no log
}

TEST_F(SimHook, KeysComeFromTheScript) {
  auto o = Options({"--frames", "5"});
  std::string error;
  ASSERT_TRUE(sim::ParseKeyScript("2 3 Left+Z\n", "k", o.keys, error)) << error;
  auto config = sim::MakeConfig(o, text);
  // Calling an empty std::function would throw.
  ASSERT_TRUE(config.keys);
  std::uint8_t keys[256];
  // Filled with 1 so that the hook has to clear keys itself in pass 1, where the script holds
  // none.
  std::memset(keys, 1, sizeof keys);
  config.keys(1, keys);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], 0) << i;
  // Pass 3 is the last of the range 2 to 3 and still counts as held.
  config.keys(3, keys);
  EXPECT_EQ(keys[KeyLeft], 1);
  EXPECT_EQ(keys[KeyZ], 1);
  EXPECT_EQ(keys[KeyX], 0);
}

TEST_F(SimHook, DumpsOnlyTheListedPasses) {
  // The options are a temporary that is gone before the hook runs, so the config cannot rely on a
  // reference to them. The three parts are joined: 2, then 10 and 11, then the multiples of 7 up
  // to 28, each pass printed once and in order.
  auto config = sim::MakeConfig(Options({"--frames", "30", "--dump", "2,10:11,every:7"}), text);
  for (int pass = 1; pass <= 30; ++pass) config.afterPass(pass);
  std::vector<int> passes;
  for (const auto& j : Lines()) passes.push_back(j["pass"]);
  EXPECT_EQ(passes, (std::vector<int>{2, 7, 10, 11, 14, 21, 28}));
}

TEST_F(SimHook, KeepLivesRaisesAfterTheDump) {
  auto config = sim::MakeConfig(Options({"--frames", "5", "--dump", "all", "--keep-lives", "6"}),
                                text);
  lives = 4;
  config.afterPass(1);
  EXPECT_EQ(lives, 6);
  lives = 7;  // above: left alone
  config.afterPass(2);
  EXPECT_EQ(lives, 7);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["lives"], 4);  // the dump still shows the life the pass took
  EXPECT_EQ(lines[1]["lives"], 7);

  lives = 2;
  // Without --keep-lives the hook leaves a low count alone.
  auto off = sim::MakeConfig(Options({"--frames", "5"}), text);
  off.afterPass(1);
  EXPECT_EQ(lives, 2);
}

}  // namespace
