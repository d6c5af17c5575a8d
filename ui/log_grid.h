#pragma once

#include <QTableWidget>

namespace klingenmass {

// The comparison log. Row 0 (the column headers) and column 0 (the row
// labels) are the fixed strips: they are the table's headers, so they stay in
// place while the comparisons scroll. Rows and columns are counted as the user
// sees them, header row and label column included.
class LogGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 7;
    static constexpr int InitialRows = 100;

    explicit LogGrid(QWidget *parent);

    int RowCount() const { return rowCount() + 1; }
    // Adds one row at the end, without a label yet.
    void AppendRow();

    void SetHeader(int column, const QString &text);
    void SetRowLabel(int row, const QString &text);
    void SetCell(int column, int row, const QString &text);

    QString Header(int column) const;
    QString RowLabel(int row) const;
    QString Cell(int column, int row) const;

    // The selected rectangle as tab-separated lines for a spreadsheet. A
    // selection made through the headers (whole rows or whole columns) brings
    // the row labels or the column headers along.
    QString SelectionText() const;
    void CopySelection();

private:
    void LeaveUnlabelled(int tableRow);
    void AddCopyAction();
    QString GridText(int column, int row) const;
};

} // namespace klingenmass
