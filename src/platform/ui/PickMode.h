#pragma once

class QPushButton;

namespace ui {

class Form;
class SearchBox;

// The controls of a catalogue list that pick mode rearranges.
struct ListControls {
    QPushButton* add;
    QPushButton* edit;
    QPushButton* remove;
    SearchBox* search;
};

// Lets a caller choose one row: add and delete hidden, edit captioned "Выбрать" and made the
// default button, the search box shown and empty. The tag tells the list who asks.
void enterPickMode(Form& list, const ListControls& controls, int tag);

// Back to the list's own use from the menu.
void leavePickMode(Form& list, const ListControls& controls);

} // namespace ui
