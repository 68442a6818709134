#pragma once
// Rows of text the game fills and draws; the list scrolls with two arrows and
// selects the row clicked.

#include "engine/interface/znControl.h"

class znListBox : public znControl
{
public:
    static constexpr int ROW_SIZE = 32;
    static constexpr int ROW_HEIGHT = 30;
    static constexpr int MAX_CAPACITY = 256;

    znListBox() = default;
    ~znListBox() override;
    znListBox(const znListBox&) = delete;
    znListBox& operator=(const znListBox&) = delete;

    // Shown, empty; a capacity outside 0-MAX_CAPACITY is 0.
    void Init(const char* name, int x, int y, int capacity, int width, int visibleRows);
    // Frees the rows and hides the list.
    void Release();
    // False when full; the text is cut to ROW_SIZE - 1 characters.
    bool AddRow(const char* text);
    void Update(float dt, int mouseX, int mouseY, bool clicked);

    char (*mRows)[ROW_SIZE] = nullptr;
    int mCapacity = 0;
    int mRowCount = 0;
    int mVisibleRows = 0;
    int mWidth = 0;
    int mFirstVisible = 0;
    int mSelected = -1;
    int mUpX = 0;
    int mUpY = 0;
    int mDownX = 0;
    int mDownY = 0;
    bool mUpShown = false;
    bool mDownShown = false;

private:
    bool OnArrow(int arrowX, int arrowY, int mouseX, int mouseY) const;
    void SelectAt(int mouseX, int mouseY);
};
