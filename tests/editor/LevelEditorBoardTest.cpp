// The designer's hands on the board: the palette, dragging, moving, removing, and the
// board moving down in test play.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "board/ObjectShaker.h"
#include "content/BoardTemplates.h"

using namespace eng;
using namespace bubble;

using EditorBoardTest = EditorTest;

TEST_F(EditorBoardTest, StartsInEditModeWithAnEmptyGridAndOnePaletteBubblePerColourAboveTheLauncher) {
  EXPECT_TRUE(board->editMode);
  EXPECT_FALSE(board->player->activeSelf()) << "the launcher is hidden while editing";
  // Empty cells hold bubbles too, of type -1, so an empty grid counts as many of them as it has
  // cells.
  EXPECT_EQ(board->GetNumberOfBubblesOfType(-1), kBoardRows * kBoardColumns);
  ASSERT_EQ(editor->availableBubbles.size(), BubbleSprites().size());
  const Vec2 p = board->player->transform().position();
  const float w = board->bubbleWidth, h = board->bubbleHeight;
  // The palette is a row one bubble height above the launcher, with its centres 1.3 widths apart.
  // Colour 0 sits 3.3 widths left of the launcher, and colour 3 sits at -3.3 + 3.9 = 0.6 widths
  // right of it.
  for (size_t k = 0; k < editor->availableBubbles.size(); ++k) {
    const Bubble* b = editor->availableBubbles[k].get();
    EXPECT_EQ(b->BubbleType(), static_cast<int>(k));
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    EXPECT_NEAR(b->transform().position().x, p.x + (-3.3f + 1.3f * static_cast<float>(k)) * w, 1e-4f);
    EXPECT_NEAR(b->transform().position().y, p.y + h, 1e-4f);
  }
  EXPECT_EQ(editor->LevelNumber(), 1);
  EXPECT_FALSE(editor->IsTestMode());
}

TEST_F(EditorBoardTest, DroppingAPaletteColourFillsTheCellAndTheDraggedBubbleGoesBack) {
  Bubble* palette3 = editor->availableBubbles[3].get();
  const Vec2 home = palette3->transform().position();
  Drag(home, CellPos(2, 4));
  EXPECT_EQ(TypeAt(2, 4), 3);
  // The drop copies the colour into the cell and leaves the palette bubble as it was, so one
  // colour can be dragged out again and again.
  EXPECT_EQ(palette3->BubbleType(), 3);
  EXPECT_EQ(palette3->transform().position(), home);
  EXPECT_FALSE(editor->selectedBubble);
  // Dropping another colour onto a filled cell replaces it.
  Drag(editor->availableBubbles[5]->transform().position(), CellPos(2, 4));
  EXPECT_EQ(TypeAt(2, 4), 5);
}

TEST_F(EditorBoardTest, MovingAGridBubbleTakesItsColourAlongAndEmptiesTheSource) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 0, 1}, {0, 3, 4}})));
  Drag(CellPos(0, 0), CellPos(0, 3));
  EXPECT_EQ(TypeAt(0, 3), 1) << "the target takes the moved colour; its own is lost";
  EXPECT_EQ(TypeAt(0, 0), -1);
  // The drag carries the cell's own bubble about. It has to return to its place even when it is
  // now empty, or the grid and its bubbles would no longer line up.
  EXPECT_EQ(board->GetBubbleAt(0, 0)->transform().position(), CellPos(0, 0));
}

TEST_F(EditorBoardTest, DropsThatChangeNothing) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 2, 1}})));
  const LevelLayout before = board->GetBubbleTypes();
  // The last row is the losing line, where the editor accepts no bubble.
  const int bottom = board->numberOfRows - 1;
  struct Case {
    const char* what;
    Vec2 from, to;
  } cases[] = {
      {"palette onto the losing line", editor->availableBubbles[0]->transform().position(), CellPos(bottom, 3)},
      {"grid bubble onto the losing line", CellPos(0, 2), CellPos(bottom, 2)},
      {"grid bubble back onto its own cell", CellPos(0, 2), CellPos(0, 2) + Vec2{0.05f, -0.05f}},
      {"palette far outside the grid", editor->availableBubbles[0]->transform().position(), Vec2{0, 4.8f}},
      {"a press on an empty cell", CellPos(3, 3), CellPos(0, 5)},
  };
  // The cases share one board and run in turn, so a case that changes it can make later ones fail
  // as well.
  for (const Case& c : cases) {
    Drag(c.from, c.to);
    EXPECT_EQ(board->GetBubbleTypes(), before) << c.what;
    EXPECT_FALSE(editor->selectedBubble) << c.what;
  }
  // The layouts compared above hold colours and no positions, so a bubble left lying off its cell
  // would show up here alone.
  EXPECT_EQ(board->GetBubbleAt(0, 2)->transform().position(), CellPos(0, 2));
}

TEST_F(EditorBoardTest, SecondaryClickRemovesTheUpperOfTwoOverlappingBubblesAndNothingOnAnEmptyCell) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 0, 1}, {1, 0, 2}})));
  SecondaryClick(CellPos(4, 4));
  // Both filled cells are still there after the click on the empty one.
  EXPECT_EQ(board->GetNumberOfBubblesOfType(-1), kBoardRows * kBoardColumns - 2);
  // Between the two rows both sprites are hit: the upper row goes.
  const Vec2 between = (CellPos(0, 0) + CellPos(1, 0)) * 0.5f;
  SecondaryClick(between);
  EXPECT_EQ(TypeAt(0, 0), -1);
  EXPECT_EQ(TypeAt(1, 0), 2);
}

TEST_F(EditorBoardTest, APressWherePaletteAndGridOverlapPicksTheGridBubble) {
  // A grid bubble in the row above the losing line is close to the palette; put a palette
  // bubble right over a filled cell to make them overlap.
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 3, 2}, {1, 3, 2}, {2, 3, 2}, {3, 3, 4}})));
  Bubble* palette0 = editor->availableBubbles[0].get();
  const Vec2 home = palette0->transform().position();
  // Colour 0 now lies over a cell of colour 4. Had the press picked the palette bubble, the
  // release over that cell would have turned it to 0, which the last check would catch.
  palette0->transform().SetPosition(CellPos(3, 3));
  Mouse(InputEvent::Type::MouseMove, CellPos(3, 3));
  Mouse(InputEvent::Type::MouseDown, CellPos(3, 3));
  EXPECT_EQ(editor->selectedBubble.get(), board->GetBubbleAt(3, 3));
  Mouse(InputEvent::Type::MouseUp, CellPos(3, 3));
  palette0->transform().SetPosition(home);
  EXPECT_EQ(TypeAt(3, 3), 4);
}

TEST_F(EditorBoardTest, TestPlayShakesOnTheSecondMissAndMovesTheBoardDownOnTheThird) {
  // With a limit of 3, misses add up across the hits between them: the first miss gives 1, a hit
  // leaves it there, the second miss brings the warning shake, and the third moves the board down
  // and sets the counter back to 0.
  editor->shiftBubblesDownAfterMoves = 3;
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  ASSERT_TRUE(editor->TestLevel());
  const Vec2 rest = board->bubblesHolder->transform().position();
  const float topY = board->firstBubblePosition.y;
  // A shake shows as the holder being away from the place it had when test play began.
  auto shaking = [&] { return board->bubblesHolder->transform().position() != rest; };
  board->MoveMade(MoveType::UNSUCCESSFUL);
  board->MoveMade(MoveType::SUCCESSFUL);
  // A few frames have to pass before the check, so that a shake wrongly started by the first miss
  // would have time to show.
  Frames(6);
  EXPECT_FALSE(shaking());
  EXPECT_EQ(editor->unsuccessfulMovesCounter, 1);
  board->MoveMade(MoveType::UNSUCCESSFUL);
  Frames(6);
  EXPECT_TRUE(shaking()) << "one miss before the move down the board warns";
  board->MoveMade(MoveType::SUCCESSFUL);
  board->MoveMade(MoveType::UNSUCCESSFUL);
  Frames(10);
  EXPECT_EQ(editor->unsuccessfulMovesCounter, 0);
  EXPECT_LT(board->firstBubblePosition.y, topY) << "the third miss moved the board down";
  // The holder is back at its old place although the rows are lower: the move down shows in
  // firstBubblePosition, so it can't be mistaken for a shake.
  EXPECT_FALSE(shaking());
}

TEST_F(EditorBoardTest, DragAndDropIsOffInTestPlayAndThePaletteHidden) {
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  ASSERT_TRUE(editor->TestLevel());
  for (const auto& b : editor->availableBubbles) EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_TRUE(board->player->activeSelf());
  // In edit mode this click would empty the cell, which holds colour 1.
  SecondaryClick(CellPos(0, 0));
  EXPECT_EQ(TypeAt(0, 0), 1);
}

TEST_F(EditorBoardTest, ARightClickDuringADragLeavesTheDraggedBubbleAndTheDropMovesItsColour) {
  ASSERT_TRUE(board->CreateLevel(Layout({{0, 1, 1}, {0, 5, 2}})));
  // The primary button stays down from here until the last release, with the whole secondary click
  // falling inside the drag.
  Mouse(InputEvent::Type::MouseMove, CellPos(0, 1));
  Mouse(InputEvent::Type::MouseDown, CellPos(0, 1));
  Mouse(InputEvent::Type::MouseMove, CellPos(0, 5));
  // The selection is the grid's own bubble, so the colour read at (0,1) below is that of the
  // bubble now held over (0,5).
  ASSERT_EQ(editor->selectedBubble.get(), board->GetBubbleAt(0, 1));
  // The secondary click lands where the dragged bubble and (0,5) overlap.
  Mouse(InputEvent::Type::MouseDown, CellPos(0, 5), 1);
  Mouse(InputEvent::Type::MouseUp, CellPos(0, 5), 1);
  // Had the click emptied the dragged bubble, the drop would have carried -1 into (0,5). The
  // colour 2 underneath may go or stay, since the drop overwrites it.
  EXPECT_EQ(TypeAt(0, 1), 1) << "the bubble being dragged is not removed";
  Mouse(InputEvent::Type::MouseUp, CellPos(0, 5));
  EXPECT_EQ(TypeAt(0, 5), 1) << "the drop carries the dragged colour, never an empty cell";
  EXPECT_EQ(TypeAt(0, 1), -1);
  EXPECT_EQ(board->GetBubbleAt(0, 1)->transform().position(), CellPos(0, 1));
}

// Puts a nearly full board behind the editor's dialogs, so that a mouse event leaking through a
// dialog has a bubble to act on.
class EditorPopupInputTest : public EditorTest {
 protected:
  // A layout that covers the whole area the dialog sits over.
  void SetUp() override {
    EditorTest::SetUp();
    layout = Layout({});
    // The last row stays empty because SaveLevel refuses a layout with bubbles there. Neighbours
    // in a row differ in colour: row 1 runs 1, 2, 0, 1 and so on.
    for (int i = 0; i < kBoardRows - 1; ++i)
      for (int j = 0; j < kBoardColumns; ++j) layout[static_cast<size_t>(i)][static_cast<size_t>(j)] = (i + j) % 3;
    ASSERT_TRUE(board->CreateLevel(layout));
  }
  // Gives the centre in screen points, ready for MouseAtScreen. A dialog must be open, and the
  // tests first let its show clip play out so that the button is at its final place.
  Vec2 ButtonCentre(const char* button) {
    const Rect r = UIScreenRect(Child(PopupManager::Instance()->popup.get(), (std::string("PopupPanel/") + button).c_str()));
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // The board as set up, which the tests expect to find unchanged.
  LevelLayout layout;
};

TEST_F(EditorPopupInputTest, ABoardUnderAnOpenDialogTakesNoPressDragDropOrRightClick) {
  editor->SaveLevel();  // a first save: INFO with OK
  ASSERT_EQ(PopupHeading(), "INFO");
  Frames(30);
  // A press on OK that drags a little inside the button, then the release.
  const Vec2 ok = ButtonCentre("PositiveBtn");
  const Vec2 okWorld = Camera::main()->ScreenToWorldPoint(ok);
  // Without a cell here the press would pick nothing up even if the dialog let it through, and the
  // test would prove nothing.
  ASSERT_NE(board->GetBubbleAt(board->GetBubbleIndex(okWorld).i, board->GetBubbleIndex(okWorld).j), nullptr)
      << "a cell lies under the button";
  MouseAtScreen(InputEvent::Type::MouseMove, ok);
  MouseAtScreen(InputEvent::Type::MouseDown, ok);
  EXPECT_FALSE(editor->selectedBubble) << "a press on the dialog picks nothing up";
  MouseAtScreen(InputEvent::Type::MouseMove, ok + Vec2{40, 25});
  MouseAtScreen(InputEvent::Type::MouseUp, ok + Vec2{40, 25});
  Frames(30);
  EXPECT_EQ(Popup(), nullptr) << "OK closed the dialog";
  EXPECT_EQ(board->GetBubbleTypes(), layout);

  // The overwrite question: right clicks anywhere on it remove nothing.
  editor->SaveLevel();
  // The first save wrote the file, so saving the same level again asks before replacing it.
  ASSERT_EQ(PopupHeading(), "OVERWRITE LEVEL?");
  Frames(30);
  // Two points are on the buttons and two are elsewhere on the screen. The right clicks must not
  // press a button either, as the dialog has to be still open for YES below.
  for (Vec2 at : {ButtonCentre("NegativeBtn"), ButtonCentre("PositiveBtn"), Vec2{540, 960}, Vec2{540, 300}}) {
    MouseAtScreen(InputEvent::Type::MouseMove, at, 1);
    MouseAtScreen(InputEvent::Type::MouseDown, at, 1);
    MouseAtScreen(InputEvent::Type::MouseUp, at, 1);
  }
  EXPECT_EQ(board->GetBubbleTypes(), layout);
  PressPopup("PositiveBtn");  // YES writes what the designer sees
  // Reading the level back checks the file itself. The load has to succeed, because a refused one
  // keeps the board and the comparison would then pass anyway.
  ASSERT_TRUE(editor->LoadLevel());
  EXPECT_EQ(board->GetBubbleTypes(), layout);
}

TEST_F(EditorPopupInputTest, ADialogOpeningDuringADragPutsTheDraggedBubbleBack) {
  Mouse(InputEvent::Type::MouseMove, CellPos(2, 2));
  Mouse(InputEvent::Type::MouseDown, CellPos(2, 2));
  ASSERT_TRUE(editor->selectedBubble);
  editor->SaveLevel();  // say, from the keyboard while the mouse drags
  // The first mouse move after the dialog opens must no longer pull the bubble along: it lets go
  // and returns to its cell.
  Mouse(InputEvent::Type::MouseMove, CellPos(5, 5));
  EXPECT_FALSE(editor->selectedBubble);
  EXPECT_EQ(board->GetBubbleAt(2, 2)->transform().position(), CellPos(2, 2));
  Mouse(InputEvent::Type::MouseUp, CellPos(5, 5));
  // The late release must not count as a drop. Cells (2,2) and (5,5) both hold colour 1, as 4 % 3
  // and 10 % 3, so a drop would show as an emptied (2,2).
  EXPECT_EQ(board->GetBubbleTypes(), layout);
}
