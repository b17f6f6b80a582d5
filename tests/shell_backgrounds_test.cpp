// The scrolling stage pictures and the bomb backdrop.
#include "support/shell_fixture.h"

namespace {

class BackgroundTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The offsets only move while paused is 0, so the tests below start from a running game.
    paused = 0;
  }
};

const std::string clouds = "img/kumo.jpg";

}  // namespace

TEST_F(BackgroundTest, CloudPiecesAtTheEdgeOffsets) {
  const struct {
    // The value of cloudScroll before the draw. The upper piece starts at row 1280 + k of the
    // picture and is -k rows high, at most 480; the lower one starts at screen row -k and shows
    // the picture from its top. For k = -2 that is 2 rows from row 1278, then 478 rows from row 0.
    // Past -480 the upper piece fills the height and the lower one is not drawn.
    int k;
    std::vector<Piece> pieces;
    int after;
  } cases[] = {
      {0, {{clouds, 140, 0, 60, 1280, 360, 0}, {clouds, 140, 0, 60, 0, 360, 480}}, -2},
      {-2, {{clouds, 140, 0, 60, 1278, 360, 2}, {clouds, 140, 2, 60, 0, 360, 478}}, -4},
      {-480, {{clouds, 140, 0, 60, 800, 360, 480}, {clouds, 140, 480, 60, 0, 360, 0}}, -482},
      {-482, {{clouds, 140, 0, 60, 798, 360, 480}}, -484},
      {-1280, {{clouds, 140, 0, 60, 0, 360, 480}}, 0},
  };
  stage = 1;
  for (const auto& c : cases) {
    cloudScroll = c.k;
    const double s = scrollY;
    // RunPass runs the next pass, so its number is worked out beforehand and picks this case's
    // draws out of a log that keeps growing.
    const int pass = platform::CurrentPass() + 1;
    RunPass(DrawBackground);
    EXPECT_EQ(PiecesOfPass(pass), c.pieces) << "k " << c.k;
    EXPECT_EQ(cloudScroll, c.after) << "k " << c.k;
    EXPECT_EQ(scrollY, s) << "stage 1 leaves scrollY alone";
  }
}

TEST_F(BackgroundTest, StagePiecesAtTheEdgeOffsets) {
  const struct {
    int stage;
    // The value of scrollY before the draw, which is the picture row shown at the top. For 2 the
    // upper piece is 478 rows from row 2 and the last 2 rows come from the picture's start. A
    // scroll down from 2 lands on 480 and not on 0, since both show the same view.
    double s;
    std::vector<Piece> pieces;
    double after;
  } cases[] = {
      // clang-format off
      {2, 2.0, {{"img/background0.png", 141, 0, 0, 2, 360, 478},
                {"img/background0.png", 141, 478, 0, 0, 360, 2}}, 480.0},
      {2, 480.0, {{"img/background0.png", 141, 0, 0, 480, 360, 0},
                  {"img/background0.png", 141, 0, 0, 0, 360, 480}}, 478.0},
      {3, 0.0, {{"img/background3.png", 141, 0, 0, 0, 360, 480},
                {"img/background3.png", 141, 480, 0, 0, 360, 0}}, 480.0},
      {3, 240.0, {{"img/background3.png", 141, 0, 0, 240, 360, 240},
                  {"img/background3.png", 141, 240, 0, 0, 360, 240}}, 238.0},
      // clang-format on
  };
  for (const auto& c : cases) {
    stage = c.stage;
    scrollY = c.s;
    cloudScroll = -10;
    const int pass = platform::CurrentPass() + 1;
    RunPass(DrawBackground);
    EXPECT_EQ(PiecesOfPass(pass), c.pieces) << "s " << c.s;
    EXPECT_EQ(scrollY, c.after) << "s " << c.s;
    EXPECT_EQ(cloudScroll, -12) << "the cloud offset counts in every stage";
  }
}

TEST_F(BackgroundTest, CloudsCycleIn641FramesAndStagePicturesIn240) {
  stage = 1;
  cloudScroll = 0;
  std::vector<int> ks;
  // Two full rounds, with each offset noted before the draw moves it. One round runs from 0 to
  // -1280 in steps of 2, which makes 641 values.
  for (int f = 0; f < 2 * 641; ++f) {
    ks.push_back(cloudScroll);
    DrawBackground();
  }
  for (int f = 0; f < 641; ++f) {
    EXPECT_EQ(ks[f], -2 * f) << "frame " << f;
    EXPECT_EQ(ks[f + 641], ks[f]) << "frame " << f;
  }

  // From a stage start: 0, then 480, 478, ..., 2 and round again.
  stage = 2;
  scrollY = 0.0;
  std::vector<double> ss;
  // The extra frame is the 0 of a stage start, which does not come back. After it each round has
  // 240 values from 480 down to 2.
  for (int f = 0; f < 1 + 2 * 240; ++f) {
    ss.push_back(scrollY);
    DrawBackground();
  }
  EXPECT_EQ(ss[0], 0.0);
  for (int f = 1; f <= 240; ++f) {
    EXPECT_EQ(ss[f], 482.0 - 2 * f) << "frame " << f;
    EXPECT_EQ(ss[f + 240], ss[f]) << "frame " << f;
  }
}

TEST_F(BackgroundTest, NothingMovesWhilePaused) {
  for (int s : {1, 2, 3}) {
    stage = s;
    paused = 1;
    cloudScroll = -100;
    scrollY = 100.0;
    const int first = platform::CurrentPass() + 1;
    RunPass(DrawBackground);
    RunPass(DrawBackground);
    EXPECT_EQ(cloudScroll, -100);
    EXPECT_EQ(scrollY, 100.0);
    EXPECT_EQ(PiecesOfPass(first), PiecesOfPass(first + 1));
    // Without this, two passes that drew nothing would also compare equal.
    EXPECT_EQ(PiecesOfPass(first).size(), 2u);
  }
  // The wrap still applies: a stage start's 0 becomes 480 on a paused frame too.
  stage = 2;
  scrollY = 0.0;
  RunPass(DrawBackground);
  EXPECT_EQ(scrollY, 480.0);
}

TEST_F(BackgroundTest, BombBackdropIsOpaqueAndStill) {
  RunPass(DrawBombBackdrop);
  EXPECT_EQ(PiecesOfPass(1), (std::vector<Piece>{{"img/bonji1[1].jpg", 141, 0, 60, 0, 360, 480}}));
  const auto draw = CallsOf("DrawImageRegion");
  ASSERT_EQ(draw.size(), 1u);
  EXPECT_EQ(IntArg(draw[0], "transparent"), 0);
  // The blend mode is set for the backdrop and then put back to 0, so that later draws do not
  // inherit it.
  std::vector<std::pair<long long, long long>> blends;
  for (const auto& c : CallsOf("SetBlendMode"))
    blends.push_back({IntArg(c, "mode"), IntArg(c, "value")});
  EXPECT_EQ(blends, (std::vector<std::pair<long long, long long>>{{1, 255}, {0, 0}}));
}

TEST_F(BackgroundTest, PlayFrameDrawsTheBackdropWhileTheBombRuns) {
  scene = ScenePlay;
  stageTimer = 1000;
  const struct {
    int bombTimer, paused;
    bool drawn;
  } cases[] = {{0, 0, false}, {60, 0, false}, {59, 0, true}, {1, 0, true}, {30, 1, true}};
  // The backdrop shows at 59 and at 1 but not yet at 60, and a pause does not hide it.
  for (const auto& c : cases) {
    bombTimer = c.bombTimer;
    paused = c.paused;
    const int pass = platform::CurrentPass() + 1;
    RunPass(RunPlayFrame);
    const auto pieces = PiecesOfPass(pass);
    const bool drawn = std::any_of(pieces.begin(), pieces.end(),
                                   [](const Piece& p) { return p.file == "img/bonji1[1].jpg"; });
    EXPECT_EQ(drawn, c.drawn) << "bombTimer " << c.bombTimer;
    // Over the stage picture.
    if (drawn) {
      // The last piece drawn lies on top, so the backdrop covers the stage picture.
      EXPECT_EQ(pieces.back().file, "img/bonji1[1].jpg");
    }
  }
}

TEST_F(BackgroundTest, NoImageHandleIsMadePerFrame) {
  const int images = platform::LiveImageCount();
  const std::size_t loads = CallsOf("LoadImageFile").size();
  for (int s : {1, 2, 3}) {
    stage = s;
    // 700 frames are more than one cloud round of 641 and more than two stage picture rounds of
    // 240, so the wraps are included.
    for (int f = 0; f < 700; ++f) {
      DrawBackground();
      DrawBombBackdrop();
    }
  }
  EXPECT_EQ(platform::LiveImageCount(), images);
  // The live count alone would miss a picture loaded and deleted within the same frame; the number
  // of load calls would not.
  EXPECT_EQ(CallsOf("LoadImageFile").size(), loads);
}
