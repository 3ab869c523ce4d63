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
// default button, the search box shown and empty. The mode goes into the list's Tag.
void enterPickMode(Form& list, const ListControls& controls, int mode);

// Back to the list's own use from the menu.
void leavePickMode(Form& list, const ListControls& controls);

// Pick mode for the time a list is shown to a caller, left however the pick ends.
class PickScope {
public:
    PickScope(Form& list, const ListControls& controls, int mode) : list_(list), controls_(controls)
    {
        enterPickMode(list_, controls_, mode);
    }
    ~PickScope() { leavePickMode(list_, controls_); }
    PickScope(const PickScope&) = delete;
    PickScope& operator=(const PickScope&) = delete;

private:
    Form& list_;
    ListControls controls_;
};

}  // namespace ui
