// The artefact: its texts come from the Artifacts table, its picture fits a width and
// stands in for a missing work, it answers as a button, and on the play field it stays
// covered until the bricks over it are gone, then shows with its score and sparkles; a
// won level that hid one shows the artefact letter before the end-of-level letter.
#include "GameFixture.h"
#include "LevelTestSupport.h"

#include "core/ClassManager.h"
#include "display/Image.h"
#include "field/Brick.h"
#include "logic/Level.h"
#include "logic/LevelManager.h"
#include "screens/Artefact.h"
#include "screens/ArtifactDialog.h"
#include "screens/Dialog.h"
#include "support/engine/InputEvents.h"
#include "widgets/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using gametest::GameFixture;
using leveltest::Constants;
using leveltest::Globals;

namespace {

// A field with two bricks over the artefact and one brick beside it.
const char* const kLevels = R"({
    Hidden = { fullName = "Hidden", backgroundName = "bkgSplash.jpg",
        artefact = { name = "artifactKite.jpg", position = { 200, 100 }, constrainWidth = 64,
                     score = 1500 },
        compiledBricks = {
            { resource = "ArtefactCoverBrick", position = { 6, 5 } },
            { resource = "ArtefactCoverBrick", position = { 7, 5 } },
            { resource = "RedBrick", position = { 12, 5 }, necessary = true } },
        paddleStarts = { { position = { 288, 416 }, ballStart = { paddleName = "Server" } } } } })";

// Plays the single "Hidden" level from kLevels: two covering bricks over the artefact and one
// required red brick beside it.
class ArtefactTest : public GameFixture
{
protected:
    // The level table and a one-episode order holding only Hidden are set up before any game
    // starts.
    ArtefactTest()
        : globals{{"Levels", kLevels}}, constants{{"LevelOrder", "{ { 'Hidden' } }"},
                                                  {"EpisodeNames", "{ 'Cape' }"}}
    {
    }

    // The level in play with its ball served.
    void StartPlaying()
    {
        // An adventure game on Hidden with three balls.
        NewGame("{gameType = 'Adventure', levelName = 'Hidden', ballsLeft = 3}");
        logic->StartGame();
        // StepUntilState returns the number of steps taken; a result below the limit means the
        // state was reached.
        ASSERT_LT(StepUntilState("WaitForSpawn", 200), 200) << "stuck in " << State();
        // A further 27 passes, then a press and a release of the click, which serve the ball, so
        // the state must be Playing.
        passes.Step(27);
        Click(true);
        Click(false);
        ASSERT_EQ("Playing", State());
    }
    Artefact* FieldArtefact() const
    {
        // Null if the field has no artefact or holds something other than an Artefact.
        return dynamic_cast<Artefact*>(logic->GetField().GetArtefact());
    }
    std::vector<Brick*> Bricks(const std::string& resource) const
    {
        // Sorts bricks by their mustUncover property: "cover" returns the bricks where it is
        // boolean true, and any other text returns the rest. Here "plain" gives only the red
        // brick.
        std::vector<Brick*> found;
        for (Actor* actor : logic->GetField().GetBricks().GetMembers()) {
            LuaPlus::LuaObject uncover;
            actor->RetrieveProperty(uncover, "mustUncover");
            const bool cover = uncover.IsBoolean() && uncover.GetBoolean();
            if ((resource == "cover") == cover)
                found.push_back(static_cast<Brick*>(actor));
        }
        return found;
    }
    void Break(Brick* brick)
    {
        // The brick is destroyed and then the level end is checked at its position; the check both
        // uncovers the artefact and ends the level.
        brick->Destroy(nullptr, logic, brick->GetX(), brick->GetY(), true);
        logic->CheckForLevelEnd(brick->GetX(), brick->GetY());
    }

    Globals globals;
    Constants constants;
    LevelManager manager;
};

} // namespace

TEST_F(ArtefactTest, TextsComeFromTheTableAndAnUnknownNameStandsForItsOwnTexts)
{
    // A name that has an entry in the Artifacts table takes its title and artist from that entry.
    Artefact known("artifactScream.jpg");
    EXPECT_EQ("The Echo in the Cellar", known.GetTitle());
    EXPECT_EQ("Tamsin Orrovey", known.GetArtist());
    EXPECT_NE(known.GetDescription(), known.GetArtefactName());
    // A name without an entry shows itself, and its picture is the missing work's.
    Artefact unknown("artifactNowhere.jpg");
    EXPECT_EQ("artifactNowhere.jpg", unknown.GetTitle());
    EXPECT_EQ("artifactNowhere.jpg", unknown.GetDescription());
    EXPECT_EQ("artifactGone.png", unknown.GetImageName());
}

TEST_F(ArtefactTest, AWidthLimitScalesOnlyWiderPicturesOnceAndKeepsTheirShape)
{
    Artefact art("artifactCondor.jpg");
    const int w = art.GetWidth();
    const int h = art.GetHeight();
    ASSERT_GT(w, 100);
    // A new artefact starts covered, on frame 0.
    EXPECT_EQ(0, art.GetFrame()) << "made covered";

    // A limit wider than the picture leaves it unchanged.
    art.SetConstrainWidth(w + 50.0);
    EXPECT_EQ(w, art.GetWidth());
    // A limit of half the width halves both sides. For example, a picture 200 wide becomes 100
    // wide, and its height stays within one pixel of h/2.
    art.SetConstrainWidth(w / 2.0);
    EXPECT_EQ(w / 2, art.GetWidth());
    EXPECT_NEAR(h / 2.0, art.GetHeight(), 1.0);
    // Applied again (or re-applied by a new name), the picture is scaled from its own size.
    art.SetConstrainWidth(w / 2.0);
    EXPECT_EQ(w / 2, art.GetWidth());
    // A new name keeps the limit, and the artefact is expected to show frame 1 afterwards.
    art.SetName("artifactKite.jpg");
    EXPECT_EQ(w / 2, art.GetWidth());
    EXPECT_EQ(1, art.GetFrame());
}

TEST_F(ArtefactTest, AMissingWorkShowsTheEmptyFrameAtThePicturesOwnSize)
{
    // Built from a Lua description by the class manager; the unique_ptr owns the object and frees
    // it at the end of the test.
    auto made = std::unique_ptr<Object>(ClassManager::GetInstance()->InstantiateObject(
        bbtest::EvalLua("{ class = 'Artefact', artefact = 'artifactLemur.jpg', missing = true }")));
    auto* art = dynamic_cast<Artefact*>(made.get());
    ASSERT_NE(nullptr, art);
    Artefact own("artifactLemur.jpg");
    EXPECT_TRUE(art->IsMissing());
    EXPECT_EQ("artifactGone.png", art->GetImageName());
    // A missing work shows frame 0 of the empty frame, at the size its own picture would have.
    EXPECT_EQ(0, art->GetFrame());
    EXPECT_EQ(own.GetWidth(), art->GetWidth());
    EXPECT_EQ(own.GetHeight(), art->GetHeight());
    // Clearing the missing flag brings back the work's own picture.
    art->SetMissing(false);
    EXPECT_EQ("artifactLemur.jpg", art->GetImageName());
}

TEST_F(ArtefactTest, AButtonArtefactReportsItsPressAndClickAndPlaysItsClick)
{
    auto made = std::unique_ptr<Object>(ClassManager::GetInstance()->InstantiateObject(
        bbtest::EvalLua("{ class = 'Artefact', artefact = 'artifactKite.jpg', isButton = true }")));
    auto* art = dynamic_cast<Artefact*>(made.get());
    ASSERT_NE(nullptr, art);
    ASSERT_TRUE(art->IsButton());
    EXPECT_EQ("Active", art->GetStateName());
    EXPECT_FALSE(art->GetHighlight()->IsVisible());

    // The mouse entering the artefact switches it to Highlighted and shows the highlight.
    art->OnEvent(MakeEvent(MAKO_MOUSEENTER, 0, static_cast<Object*>(art)));
    EXPECT_EQ("Highlighted", art->GetStateName());
    EXPECT_TRUE(art->GetHighlight()->IsVisible());
    const int x = art->GetX();
    // A zero-filled left-button press. Pressing nudges the artefact one pixel to the right, and
    // releasing puts it back.
    Event down{};
    down.button.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    art->OnEvent(down);
    EXPECT_EQ("Pressed", art->GetStateName());
    EXPECT_EQ(x + 1, art->GetX());
    // One pass lets the press be handled and play the click sound once.
    passes.Step();
    EXPECT_EQ(1, sounds.Count("click2.ogg")) << "its own press reaches it and clicks";

    Event up = down;
    up.button.type = SDL_MOUSEBUTTONUP;
    art->OnEvent(up);
    EXPECT_EQ("Highlighted", art->GetStateName());
    EXPECT_EQ(x, art->GetX());
    EXPECT_FALSE(art->IsPressed());

    // An inactive artefact is not pressed.
    art->Deactivate();
    art->OnEvent(down);
    EXPECT_EQ("Highlighted", art->GetStateName());

    // A press and a release where a fresh one lies click it, with no entry handled first.
    auto again = std::unique_ptr<Object>(ClassManager::GetInstance()->InstantiateObject(
        bbtest::EvalLua("{ class = 'Artefact', artefact = 'artifactKite.jpg', isButton = true }")));
    auto* fresh = dynamic_cast<Artefact*>(again.get());
    ASSERT_NE(nullptr, fresh);
    // A press and a release at (2, 2) on an artefact that has had no entry event: both are
    // reported as handled, and the release ends in Highlighted.
    EXPECT_TRUE(fresh->OnEvent(bbtest::MouseDown(2, 2)));
    EXPECT_EQ("Pressed", fresh->GetStateName());
    EXPECT_TRUE(fresh->OnEvent(bbtest::MouseUp(2, 2)));
    EXPECT_EQ("Highlighted", fresh->GetStateName());
    EXPECT_FALSE(fresh->IsPressed());
}

TEST_F(ArtefactTest, TheArtefactShowsOnceTheLastBrickOverItIsGoneWithItsScoreAndSparkles)
{
    StartPlaying();
    Artefact* art = FieldArtefact();
    ASSERT_NE(nullptr, art);
    // On the field, the artefact is a child of the play layer, and its width is the level's
    // constrainWidth of 64.
    EXPECT_EQ(layer, art->GetParent());
    EXPECT_EQ(64, art->GetWidth());
    EXPECT_TRUE(art->IsCovered());
    EXPECT_EQ(0, art->GetFrame());
    // It lies under the bricks on the field.
    const std::vector<Brick*> covers = Bricks("cover");
    ASSERT_EQ(2u, covers.size());
    // Drawn below the bricks that cover it.
    EXPECT_LT(art->GetZOrder(), covers[0]->GetZOrder());

    // Score and counts taken before any brick breaks, so the differences below can be measured.
    const int score = logic->GetScoring().GetScore();
    const std::size_t texts = logic->GetField().GetFlyingTexts().GetMembers().size();
    const std::size_t emitters = logic->GetField().GetEmitters().GetMembers().size();
    Break(covers[0]);
    // One brick is still left, so the artefact stays covered and no reveal sound plays.
    EXPECT_TRUE(art->IsCovered()) << "one brick still covers it";
    EXPECT_EQ(0, sounds.Count("Pickup_Magic34.ogg"));

    const int afterFirst = logic->GetScoring().GetScore();
    // Breaking the last cover shows frame 1, plays the sound once and adds at least the level's
    // 1500 points. It also adds at least one flying text and four emitters.
    Break(covers[1]);
    EXPECT_FALSE(art->IsCovered());
    EXPECT_EQ(1, art->GetFrame());
    EXPECT_EQ(1, sounds.Count("Pickup_Magic34.ogg"));
    EXPECT_GE(logic->GetScoring().GetScore() - afterFirst, 1500);
    EXPECT_GT(afterFirst, score) << "the brick's own points";
    EXPECT_GE(logic->GetField().GetFlyingTexts().GetMembers().size(), texts + 1);
    EXPECT_GE(logic->GetField().GetEmitters().GetMembers().size(), emitters + 4);
    // The red brick is marked necessary, so the level keeps playing.
    EXPECT_EQ("Playing", State()) << "the brick beside it is still required";

    // A later check does not reveal it again.
    logic->CheckForLevelEnd(0, 0);
    EXPECT_EQ(1, sounds.Count("Pickup_Magic34.ogg"));
}

TEST_F(ArtefactTest, UncoveringWithoutAScoreAddsNoTextAndNoPoints)
{
    StartPlaying();
    Artefact* art = FieldArtefact();
    ASSERT_NE(nullptr, art);
    // With a score of 0, uncovering still adds four emitters and plays the sound, but adds no
    // flying text and no points.
    art->SetScore(0);
    const int score = logic->GetScoring().GetScore();
    const std::size_t texts = logic->GetField().GetFlyingTexts().GetMembers().size();
    const std::size_t emitters = logic->GetField().GetEmitters().GetMembers().size();
    art->SetCovered(false, logic);
    EXPECT_EQ(score, logic->GetScoring().GetScore());
    EXPECT_EQ(texts, logic->GetField().GetFlyingTexts().GetMembers().size());
    EXPECT_EQ(emitters + 4, logic->GetField().GetEmitters().GetMembers().size());
    EXPECT_EQ(1, sounds.Count("Pickup_Magic34.ogg"));
}

TEST_F(ArtefactTest, WinningShowsTheArtefactLetterBeforeTheEndOfLevelLetter)
{
    StartPlaying();
    // Breaking both covers and then the red brick wins the level.
    for (Brick* brick : Bricks("cover"))
        Break(brick);
    Break(Bricks("plain").front());
    ASSERT_EQ("LevelCompleted", State());
    // After LevelCompleted, the artefact letter is reached within 300 steps.
    ASSERT_LT(StepUntilState("ShowArtifactDialog", 300), 300) << "stuck in " << State();

    ASSERT_TRUE(screen->IsDialogVisible());
    // The top dialog must be the artefact letter, showing the kite's title, its artist and the
    // uncovered picture.
    auto* letter = dynamic_cast<ArtifactDialog*>(screen->GetTopDialog(""));
    ASSERT_NE(nullptr, letter);
    EXPECT_EQ("Recovered!", letter->GetTitle()->GetText());
    auto* title = dynamic_cast<Label*>(letter->GetChild("artifactTitle"));
    auto* artist = dynamic_cast<Label*>(letter->GetChild("artifactArtist"));
    auto* picture = dynamic_cast<Artefact*>(letter->GetChild("artifactImage"));
    ASSERT_TRUE(title && artist && picture);
    EXPECT_EQ("A Hundred Kites over the Wall", title->GetText());
    EXPECT_EQ("Lin Weishan", artist->GetText());
    EXPECT_EQ("artifactKite.jpg", picture->GetArtefactName());
    EXPECT_EQ(1, picture->GetFrame());
    EXPECT_EQ(1, sounds.Count("Pickup_Secret03.ogg"));

    // The letter waits for its okay; then the end-of-level letter follows.
    passes.Step(20);
    EXPECT_EQ("ShowArtifactDialog", State());
    // Clicking okay only starts the letter stopping; the stop notice is then forwarded by hand.
    letter->OnEvent(
        MakeEvent(MAKO_BUTTONCLICK, 0, static_cast<Object*>(letter->GetChild("OkayButton"))));
    ASSERT_TRUE(letter->IsStopping());
    // The application hands the stop to the screen and so to the controller.
    screen->OnEvent(MakeEvent(MAKO_DIALOGSTOPPED, 0, static_cast<Object*>(letter)));
    // Afterwards the controller has moved on past both the letter and LevelCompleted.
    EXPECT_NE("ShowArtifactDialog", State());
    EXPECT_NE("LevelCompleted", State());
}
