/*
 * Builds an HTML table of the memory that images take, from rows the caller has collected.
 * BuildPage writes a heading with the grand total, one table row per entry and a row of column
 * totals. BuildRow and BuildTotalsRow walk the same kColumns table, which keeps their cells
 * aligned. Picture names come from a row's position, so sorting belongs before the page is built
 * and before files are saved under those names.
 */
#include "framework/app/ImageReport.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "framework/app/StringUtils.h"

namespace Tern
{

namespace
{

enum class CellKind
{
    Bytes,   // "label<BR>bytes" when the image has that form
    Texture, // "Texture<BR>format<BR>bytes" when it has textures
    Flag     // "label" when the flag is set
};

// Describes one column by pointers to members, so one table serves both the image rows and the
// totals. RowCell follows the pointer that mKind calls for; that one must not be null. The totals
// row goes by mBytes alone, where null means there is nothing to add.
struct Column
{
    const char* mLabel;
    CellKind mKind;
    int64_t ImageReportRow::*mBytes;
    bool ImageReportRow::*mFlag;
};

// The columns after the picture and the size, in page order.
const Column kColumns[] = {
    {"mBits", CellKind::Bytes, &ImageReportRow::mBitsBytes, nullptr},
    {"Palletized", CellKind::Bytes, &ImageReportRow::mPaletteBytes, nullptr},
    {"DDSurface", CellKind::Bytes, &ImageReportRow::mSurfaceBytes, nullptr},
    {"Texture", CellKind::Texture, &ImageReportRow::mTextureBytes, nullptr},
    {"Volatile", CellKind::Flag, nullptr, &ImageReportRow::mVolatile},
    {"Forced", CellKind::Flag, nullptr, &ImageReportRow::mForced},
    {"HasAlpha", CellKind::Flag, nullptr, &ImageReportRow::mHasAlpha},
    {"HasTrans", CellKind::Flag, nullptr, &ImageReportRow::mHasTrans},
    {"NativeAlpha", CellKind::Bytes, &ImageReportRow::mNativeAlphaBytes, nullptr},
    {"RLAlpha", CellKind::Bytes, &ImageReportRow::mRLAlphaBytes, nullptr},
    {"RLAdditive", CellKind::Bytes, &ImageReportRow::mRLAdditiveBytes, nullptr},
};

// The non-breaking space keeps the cell from being empty, since some browsers draw empty cells
// without a border.
const char kEmptyCell[] = "<TD>&nbsp;</TD>\n";

// Counts beyond what an int holds show as the largest int.
std::string Grouped(int64_t bytes)
{
    // The smaller value is picked in 64 bits before the cast; casting 3000000000 directly would
    // not fit an int.
    return FormatDigitGroups(static_cast<int>(std::min<int64_t>(bytes, INT_MAX)));
}

std::string Cell(const std::string& text)
{
    return "<TD>" + text + "</TD>\n";
}

std::string RowCell(const Column& column, const ImageReportRow& row)
{
    switch (column.mKind)
    {
    case CellKind::Bytes:
    {
        const int64_t bytes = row.*column.mBytes;
        // A form the image does not have counts 0 bytes and leaves the cell blank, without its
        // label.
        return bytes > 0 ? Cell(std::string(column.mLabel) + "<BR>" + Grouped(bytes)) : kEmptyCell;
    }
    case CellKind::Texture:
        return row.mTextureBytes > 0 ? Cell(std::string(column.mLabel) + "<BR>" + row.mTextureFormat +
                                            "<BR>" + Grouped(row.mTextureBytes))
                                     : kEmptyCell;
    case CellKind::Flag:
        return row.*column.mFlag ? Cell(column.mLabel) : kEmptyCell;
    }
    // Reached only by a value outside the enum. As the switch has no default, compilers that check
    // enum switches can point out a kind added later.
    return kEmptyCell;
}

} // namespace

// Sums the seven byte fields. A new one has to be added here and to kColumns, or the column totals
// no longer add up to the grand total.
int64_t ImageReportRow::GetTotalBytes() const
{
    return mBitsBytes + mPaletteBytes + mSurfaceBytes + mTextureBytes + mNativeAlphaBytes + mRLAlphaBytes +
           mRLAdditiveBytes;
}

void ImageReport::AddRow(ImageReportRow row)
{
    // Moved, so the row's pixel vector is not copied a second time.
    mRows.push_back(std::move(row));
}

void ImageReport::SortLargestFirst()
{
    // The comparison must be strictly greater, as the sort needs equal rows to compare false both
    // ways. Totals of 300, 500, 300 become 500, then the two 300s in their old order.
    std::stable_sort(mRows.begin(), mRows.end(),
                     [](const ImageReportRow& a, const ImageReportRow& b)
                     { return a.GetTotalBytes() > b.GetTotalBytes(); });
}

int64_t ImageReport::GetTotalBytes() const
{
    int64_t total = 0;
    for (const ImageReportRow& row : mRows)
    {
        total += row.GetTotalBytes();
    }
    return total;
}

std::string ImageReport::PictureName(int index)
{
    // Padded to four digits, 12 gives "img0012.png"; a larger index simply gets longer, so names
    // stay distinct.
    return FormatString("img%04d.png", index);
}

std::string ImageReport::ThumbnailName(int index)
{
    return FormatString("thumb%04d.jpg", index);
}

std::string ImageReport::BuildPage(const std::string& title) const
{
    std::string page = FormatString("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>%s</B></FONT><BR>\n",
                                    title.c_str());
    page += FormatString("Total Image Allocation: %s bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>",
                         Grouped(GetTotalBytes()).c_str());
    for (size_t i = 0; i < mRows.size(); ++i)
    {
        page += BuildRow(mRows[i], static_cast<int>(i));
    }
    page += BuildTotalsRow();
    page += "</TABLE></CENTER></BODY></HTML>\n";
    return page;
}

std::string ImageReport::BuildRow(const ImageReportRow& row, int index) const
{
    std::string text = "<TR>\n";
    // Width and height are both kThumbnailSize, so the browser shows each thumbnail in a 64 by 64
    // square whatever the image's shape.
    text +=
        FormatString("<TD><A HREF=%s><IMG SRC=%s WIDTH=%d HEIGHT=%d></A></TD>\n", PictureName(index).c_str(),
                     ThumbnailName(index).c_str(), kThumbnailSize, kThumbnailSize);
    text += Cell(
        FormatString("%d x %d<BR>%s bytes", row.mWidth, row.mHeight, Grouped(row.GetTotalBytes()).c_str()));
    // Eleven cells follow the two above, 13 in all, the same number as in the totals row.
    for (const Column& column : kColumns)
    {
        text += RowCell(column, row);
    }
    return text + "</TR>\n";
}

std::string ImageReport::BuildTotalsRow() const
{
    std::string text = "<TR>\n<TD>Totals</TD>\n";
    text += Cell(Grouped(GetTotalBytes()) + " bytes");
    for (const Column& column : kColumns)
    {
        int64_t sum = 0;
        for (const ImageReportRow& row : mRows)
        {
            // Flag columns have no byte member; the test avoids following a null pointer and
            // leaves their sum 0, which shows as a blank cell.
            sum += column.mBytes != nullptr ? row.*column.mBytes : 0;
        }
        // The sum is kept in 64 bits, and Grouped caps only what is shown.
        text += sum > 0 ? Cell(Grouped(sum)) : kEmptyCell;
    }
    return text + "</TR>\n";
}

} // namespace Tern
