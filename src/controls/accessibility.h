// What a screen reader meets in the controls (through Qt's accessibility,
// which the desktop's bridge hands on), and what it can do with them. Every
// action has exactly the effect of the user's own action it stands for.
//
// - The window (TForm): a frame, named by its title. Its children are its
//   controls, each group of tool buttons (the same non-zero GroupIndex)
//   gathered as one unnamed group in the place of its first button.
// - The picture (TImage): an image, named by its accessible name.
// - A tool button (TSpeedButton): a radio button when grouped (a check box
//   otherwise), checked while down. Its press and its toggle are a left
//   click released over it (TSpeedButton::Click): it goes down, the
//   group's other buttons up, and its click follows, also on the button
//   already down; the group never has all buttons up.
// - A push button (TButton): a push button, pressed while held down. Its
//   press is a click (TButton::Click).
// - A colour list (TColorListBox): a list of its entries, each a list item
//   named by its caption, selected while highlighted, focused while it has
//   the focus frame and the list the keyboard focus, shown while some of it
//   is in view. An entry's toggle picks it as the keys do
//   (TColorListBox::PickAsKeysDo); a pick never clears the highlight.
// - A slider (TTrackBar): a slider whose value is its position, 1..50 in
//   steps of 1; setting the value moves it as the user does
//   (TTrackBar::UserMoveTo).
// - The push buttons, lists and sliders offer to take the focus, as Tab
//   gives it. Everything is named by its accessible name.
#pragma once

// Makes the controls present themselves so from now on (once per process;
// each control's constructor calls it before a screen reader can ask).
void UseControlsAccessibility();
