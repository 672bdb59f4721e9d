// Whole-level operations: validation, saving with the overwrite question, loading, deleting,
// test play and clearing, with the designer's exact messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "EditorFixture.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

using namespace eng;
using namespace bubble;

using EditorLevelsTest = EditorTest;

namespace {
// Drops both the result and the error of the read, so a failed read is not reported here. A caller
// that compares two copies has to know that the first one held something.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> out;
  std::string error;
  files::ReadAllBytes(path, out, error);
  return out;
}
}  // namespace

// Two rows break two rules at once and so fix the order of the checks: a floating bubble with
// number 0 is reported as floating, and a cleared board in test play is reported as test mode.
TEST_F(EditorLevelsTest, SaveRefusalsComeInOrderWriteNothingAndShowTheError) {
  struct Case {
    const char* what;
    LevelLayout layout;
    int32_t level;
    bool testPlay;
    const char* msg;
  } cases[] = {
      {"empty board", Layout({}), 3, false, "Add some bubbles, then try to save."},
      {"a bubble hanging from nothing", Layout({{4, 4, 2}}), 3, false,
       "Invalid level structure: Some bubbles are floating in the air!"},
      {"floating beats a bad number", Layout({{0, 0, 1}, {5, 5, 2}}), 0, false,
       "Invalid level structure: Some bubbles are floating in the air!"},
      {"a bubble on the losing line", [] {
         // Starts from an all-empty board and fills column 0 in every row. The column hangs from
         // the top, so the floating check passes and the bubble in the bottom row is what gets
         // refused.
         LevelLayout l(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
         for (auto& row : l) row[0] = 1;  // a column from the top to the bottom row
         return l;
       }(), 3, false, "Invalid level structure: There are bubbles below the allowed area."},
      {"level number 0", Hanging(), 0, false, "Level number must be a number greater than 0"},
      {"negative level number", Hanging(), -3, false, "Level number must be a number greater than 0"},
      {"test play beats an empty board", Hanging(), 3, true, "Can't save level while in Test mode."},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(board->CreateLevel(c.layout)) << c.what;
    editor->SetLevelNumber(c.level);
    if (c.testPlay) {
      // Test play refuses an empty board with "Nothing to test!", so it has to start on the
      // hanging layout. Clearing afterwards gives the state that breaks both rules.
      ASSERT_TRUE(editor->TestLevel());
      editor->ClearAllBubbles();
    }
    // Two neighbouring rows expect the same floating message, so an entry left by the earlier row
    // would satisfy the log check below.
    Log::Clear();
    editor->SaveLevel();
    EXPECT_EQ(PopupHeading(), "ERROR") << c.what;
    EXPECT_EQ(PopupMsg(), c.msg) << c.what;
    EXPECT_TRUE(Log::Contains(c.msg, true)) << c.what;
    EXPECT_FALSE(board->IsGameOver()) << c.what << ": the editor's board is spared the game-over sequence";
    // A refusal has to come before the levels folder is created, not just before the file is
    // written.
    EXPECT_FALSE(files::DirectoryExists(dir.path() + "/CreatedLevels")) << c.what;
    if (c.testPlay) {
      EXPECT_TRUE(editor->StopTestMode());
    }
  }
}

// The data folder starts without CreatedLevels, so this first save has to make the folder as well
// as the file.
TEST_F(EditorLevelsTest, SaveThenLoadRoundTripsTheLayoutAndCreatesTheFolder) {
  const LevelLayout layout = Hanging();
  ASSERT_TRUE(board->CreateLevel(layout));
  editor->SetLevelNumber(3);
  int saved = 0;
  // The handler counts into a local variable by reference, so the event must not fire once this
  // test's body has returned.
  editor->LevelSaved.Add(this, [&saved] { ++saved; });
  editor->SaveLevel();
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(files::FileExists(LevelFile(3)));
  EXPECT_EQ(PopupHeading(), "INFO");
  const std::string msg = "Level #3 has been saved at: " + dir.path() + "/CreatedLevels/3.png";
  EXPECT_EQ(PopupMsg(), msg);
  EXPECT_TRUE(Log::Contains(msg));

  // Empties the board first, so the comparison after loading can succeed only if the layout came
  // back from the file. Type -1 counts the empty cells.
  editor->ClearAllBubbles();
  EXPECT_EQ(board->GetNumberOfBubblesOfType(-1), kBoardRows * kBoardColumns);
  EXPECT_TRUE(editor->LoadLevel());
  EXPECT_EQ(board->GetBubbleTypes(), layout);
}

TEST_F(EditorLevelsTest, SavingAgainAsksFirstNoKeepsTheOldFileYesWritesTheLayoutAsItWasWhenSavePressed) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 0, 1}})));
  editor->SetLevelNumber(3);
  editor->SaveLevel();
  const std::vector<uint8_t> first = Bytes(LevelFile(3));
  PressPopup("PositiveBtn");  // OK

  // Differs from the first layout in colour and in size, so its file cannot pass for the old one.
  // The bubble at row 1 hangs from the one above it and passes validation.
  const LevelLayout second = Layout({{0, 0, 2}, {1, 0, 2}});
  ASSERT_TRUE(board->CreateLevel(second));
  int saved = 0;
  // Added after the first save, so the count covers the overwrite alone: 0 after No, 1 after Yes.
  editor->LevelSaved.Add(this, [&saved] { ++saved; });
  editor->SaveLevel();
  EXPECT_EQ(PopupHeading(), "OVERWRITE LEVEL?");
  EXPECT_EQ(PopupMsg(), "Level #3 already exists. Do you want to overwrite it?");
  PressPopup("NegativeBtn");
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(Bytes(LevelFile(3)), first);
  EXPECT_EQ(saved, 0);

  editor->SaveLevel();
  ASSERT_EQ(PopupHeading(), "OVERWRITE LEVEL?");
  // The designer keeps editing, and changes the number, while the question is open.
  editor->ClearAllBubbles();
  // Yes must use the number and layout held when Save was pressed. If it read the editor again it
  // would go to level 7 with an empty board, which the missing file 7 and the reload of level 3
  // below rule out.
  editor->SetLevelNumber(7);
  PressPopup("PositiveBtn");
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(PopupHeading(), "INFO");
  EXPECT_EQ(PopupMsg(), "Level #3 has been saved at: " + dir.path() + "/CreatedLevels/3.png");
  EXPECT_FALSE(files::FileExists(LevelFile(7)));
  // The number still stands at 7 from the edit made during the question. The board is empty by
  // now, so what the load shows comes from the file.
  editor->SetLevelNumber(3);
  ASSERT_TRUE(editor->LoadLevel());
  EXPECT_EQ(board->GetBubbleTypes(), second);
}

TEST_F(EditorLevelsTest, AFailedWriteSaysSoAndLeavesTheOlderFileWhole) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 0, 1}})));
  editor->SetLevelNumber(4);
  editor->SaveLevel();
  const std::vector<uint8_t> first = Bytes(LevelFile(4));
  // Without this, two failed reads could compare equal below and the older file would seem to have
  // survived.
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 0, 5}})));
  editor->SaveLevel();
  // The save above has only asked its question; the write happens when Yes is pressed. The switch
  // is global, so it surrounds that one press and is put back before the later file operations,
  // which need to succeed.
  files::testing::FailBeforeRename = true;
  PressPopup("PositiveBtn");  // YES
  files::testing::FailBeforeRename = false;
  EXPECT_EQ(PopupHeading(), "ERROR");
  EXPECT_EQ(PopupMsg(), "There was an error while saving the level.");
  EXPECT_EQ(Bytes(LevelFile(4)), first);

  // A data folder that cannot hold the levels folder: a plain file sits where it would go.
  std::string error;
  ASSERT_TRUE(files::DeleteFile(LevelFile(4), error));
  // This form of remove throws on a folder that is not empty. The level file therefore goes first,
  // and anything the failed write had left in the folder would end the test here.
  std::filesystem::remove(dir.path() + "/CreatedLevels");
  ASSERT_TRUE(files::WriteAllBytes(dir.path() + "/CreatedLevels", std::vector<uint8_t>{1}, error));
  // Level 4 is gone, so no overwrite question comes up and the error follows directly from this
  // call.
  editor->SaveLevel();
  EXPECT_EQ(PopupMsg(), "There was an error while saving the level.");
}

// The refusals share one board, which is compared once at the end, so a load that wiped it at any
// step would show there.
TEST_F(EditorLevelsTest, LoadRefusalsKeepTheBoard) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 1, 3}})));
  const LevelLayout before = board->GetBubbleTypes();

  editor->SetLevelNumber(9);
  EXPECT_FALSE(editor->LoadLevel());
  EXPECT_TRUE(Log::Contains("There was an error while loading the level.", true)) << "the catalogue's error first";
  EXPECT_EQ(PopupHeading(), "ERROR");
  EXPECT_EQ(PopupMsg(), "Level #9 not found.");

  editor->SetLevelNumber(0);
  EXPECT_FALSE(editor->LoadLevel());
  EXPECT_EQ(PopupMsg(), "Level number must be a number greater than 0");

  // A file that is not a level image.
  std::string error;
  // Nothing has been saved in this test, so the folder has to be made by hand before a file can be
  // put in it.
  ASSERT_TRUE(files::CreateDirectory(dir.path() + "/CreatedLevels", error));
  // Four letters cannot be a PNG, whose signature alone takes eight bytes. The file exists, yet
  // the designer gets the same message as for a missing one.
  ASSERT_TRUE(files::WriteAllBytes(LevelFile(2), std::vector<uint8_t>{'n', 'o', 'p', 'e'}, error));
  editor->SetLevelNumber(2);
  EXPECT_FALSE(editor->LoadLevel());
  EXPECT_EQ(PopupMsg(), "Level #2 not found.");

  ASSERT_TRUE(editor->TestLevel());
  EXPECT_FALSE(editor->LoadLevel());
  EXPECT_EQ(PopupMsg(), "Can't load level while in Test mode.");
  ASSERT_TRUE(editor->StopTestMode());
  EXPECT_EQ(board->GetBubbleTypes(), before);
}

TEST_F(EditorLevelsTest, DeleteAsksFirstAndYesRemovesTheFileButKeepsTheBoard) {
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  editor->SetLevelNumber(5);
  editor->SaveLevel();
  PressPopup("PositiveBtn");
  int deleted = 0;
  editor->LevelDeleted.Add(this, [&deleted] { ++deleted; });

  editor->DeleteLevel();
  EXPECT_EQ(PopupHeading(), "DELETE LEVEL?");
  EXPECT_EQ(PopupMsg(), "Are you sure you want to delete Level #5?");
  PressPopup("NegativeBtn");
  EXPECT_TRUE(files::FileExists(LevelFile(5)));
  EXPECT_EQ(deleted, 0);

  editor->DeleteLevel();
  PressPopup("PositiveBtn");
  EXPECT_FALSE(files::FileExists(LevelFile(5)));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(PopupHeading(), "INFO");
  EXPECT_EQ(PopupMsg(), "Level #5 has been deleted.");
  EXPECT_EQ(board->GetBubbleTypes(), Hanging());

  // The file is already gone, so the answer comes at once, without a question first.
  editor->DeleteLevel();
  EXPECT_EQ(PopupMsg(), "Level #5 not found.");
  ASSERT_TRUE(editor->TestLevel());
  // Level 5 is still missing here, so this also shows that the test mode refusal is decided before
  // the file is looked for.
  editor->DeleteLevel();
  EXPECT_EQ(PopupMsg(), "Can't delete level while in Test mode.");
}

TEST_F(EditorLevelsTest, TestPlayFiresAtOnceAndStopTestRestoresTheLayoutWhateverHappened) {
  Log::Clear();
  // Stopping when no test runs returns false quietly, while starting on an empty board also
  // explains itself in a popup.
  EXPECT_FALSE(editor->StopTestMode()) << "not in test play";
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(editor->TestLevel());
  EXPECT_EQ(PopupMsg(), "Nothing to test!");
  PressPopup("PositiveBtn");

  // Built by hand, not loaded: test play still fires.
  Drag(editor->availableBubbles[1]->transform().position(), CellPos(0, 3));
  // The second bubble goes right below the first and hangs from it, which the save at the end of
  // this test relies on.
  Drag(editor->availableBubbles[2]->transform().position(), CellPos(1, 3));
  const LevelLayout built = board->GetBubbleTypes();
  ASSERT_TRUE(editor->TestLevel());
  EXPECT_TRUE(editor->IsTestMode());
  EXPECT_FALSE(board->editMode);
  EXPECT_TRUE(board->CanShootBubble());
  // A second start is refused and leaves the running test alone, so the layout kept for Stop Test
  // is not replaced by the board in play.
  EXPECT_FALSE(editor->TestLevel());
  EXPECT_EQ(PopupMsg(), "Stop Test mode. Then test again.");

  // The board moves down until the game is lost.
  editor->shiftBubblesDownAfterMoves = 1;
  // The row count bounds the loop, so a board that is never lost fails the check below instead of
  // hanging the test.
  for (int k = 0; k < kBoardRows && !board->IsGameOver(); ++k) board->MoveMade(MoveType::UNSUCCESSFUL);
  EXPECT_TRUE(board->IsGameOver());
  EXPECT_TRUE(Log::Contains("Game Over"));
  // At 60 frames a second this is 1.5 s, short of the 2 s at which the outcome ends test play by
  // itself. StopTestMode would then find no test to stop.
  Frames(90);  // the bubbles fall; the outcome comes at 2 s
  // With the board wiped, the layout can come back only from a copy taken when the test began.
  editor->ClearAllBubbles();

  ASSERT_TRUE(editor->StopTestMode());
  EXPECT_FALSE(editor->IsTestMode());
  EXPECT_TRUE(board->editMode);
  EXPECT_FALSE(board->player->activeSelf());
  EXPECT_EQ(board->numberOfRows, kBoardRows);
  EXPECT_EQ(board->GetBubbleTypes(), built);
  // A miss left in the counter would bring the first downward shift of the next test too early.
  EXPECT_EQ(editor->unsuccessfulMovesCounter, 0);
  for (const auto& b : editor->availableBubbles) EXPECT_TRUE(b->gameObject()->activeSelf());
  // Marks left by play do not make a sound layout look floating.
  editor->SetLevelNumber(6);
  editor->SaveLevel();
  EXPECT_EQ(PopupHeading(), "INFO");
}

TEST_F(EditorLevelsTest, AShotFiredInTestPlayOfAHandBuiltBoardLandsAndStopTestPutsTheLayoutBack) {
  // Alternates two palette colours along the top row, so no two neighbours match.
  for (int j = 0; j < kBoardColumns; ++j)
    Drag(editor->availableBubbles[static_cast<size_t>(j % 2)]->transform().position(), CellPos(0, j));
  const LevelLayout built = board->GetBubbleTypes();
  ASSERT_TRUE(editor->TestLevel());
  ASSERT_TRUE(board->CanShootBubble());
  board->ShootBubble();
  // Three seconds at 60 frames a second, time for the shot to land; the move count of 1 then
  // confirms that it did.
  Frames(180);
  EXPECT_EQ(board->TotalMovesCount(), 1);
  EXPECT_NE(board->GetBubbleTypes(), built) << "the shot changed the board";
  ASSERT_TRUE(editor->StopTestMode());
  EXPECT_EQ(board->GetBubbleTypes(), built);
  EXPECT_EQ(board->TotalMovesCount(), 0);
}

// The three folders are an empty path, one that does not exist, and a plain file, which is
// reported as missing too.
TEST_F(EditorLevelsTest, WithoutAUsableDataFolderTheEditorSaysSoAndTouchesNoFileAnywhere) {
  std::string error;
  ASSERT_TRUE(files::WriteAllBytes(dir.path() + "/plain", std::vector<uint8_t>{1}, error));
  struct Case {
    std::string folder;
    std::string problem;
  } cases[] = {
      {"", "there is no data folder"},
      {dir.path() + "/gone", "the data folder " + dir.path() + "/gone is missing"},
      {dir.path() + "/plain", "the data folder " + dir.path() + "/plain is missing"},
  };
  for (const Case& c : cases) {
    Application::SetPersistentDataPath(c.folder);
    engine->LoadSceneNow("LevelEditor");
    Frames(2);
    // Loading the scene again replaced the editor and its board, so both pointers are fetched anew
    // before use.
    editor = engine->FindObjectOfType<LevelEditor>();
    board = editor->bubbleShooterBase.get();
    EXPECT_EQ(PopupHeading(), "ERROR") << c.folder << ": said when the editor opens";
    EXPECT_EQ(PopupMsg(), "Levels cannot be saved in this run: " + c.problem + ".");
    ASSERT_TRUE(board->CreateLevel(Hanging()));
    // The popup at opening carried the same words, so the log is emptied to make the entry found
    // below the save's own.
    Log::Clear();
    editor->SaveLevel();
    EXPECT_EQ(PopupMsg(), "Levels cannot be saved in this run: " + c.problem + ".");
    EXPECT_TRUE(Log::Contains("Levels cannot be saved in this run", true));
    EXPECT_FALSE(editor->LoadLevel());
    EXPECT_EQ(PopupMsg(), "Levels cannot be loaded in this run: " + c.problem + ".");
    editor->DeleteLevel();
    EXPECT_EQ(PopupMsg(), "Levels cannot be deleted in this run: " + c.problem + ".");
    EXPECT_EQ(board->GetBubbleTypes(), Hanging());
  }
  // An empty data folder joined with "/CreatedLevels" would give this path at the root.
  EXPECT_FALSE(std::filesystem::exists("/CreatedLevels")) << "nothing at the filesystem's root";
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/gone"));
  // The catalogue never looks for an editor level at the root either.
  Application::SetPersistentDataPath("");
  EXPECT_EQ(LevelLoader::Instance()->EditorLevelPath(1), "");
  EXPECT_FALSE(LevelLoader::Instance()->LoadLevel(1, true).has_value());
}
