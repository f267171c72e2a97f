#include "AccessibleInterfaces.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace qorvanel::ui {

namespace {

// Child numbering follows Qt's own for a table with both headers, since QTableView numbers its
// focus and selection events that way: child = (row + 1) * (model columns + 1) + column + 1, with
// row -1 the column headers and column -1 the row headers. The children of hidden columns stay
// numbered but are invisible, and the table interface counts only the visible columns.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(QTableView *view)
        : QAccessibleWidget(view, QAccessible::Table)
    {}

    ~GridAccessible() override { clearChildren(); }

    QTableView *view() const { return static_cast<QTableView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    int modelColumns() const { return view()->model() ? view()->model()->columnCount() : 0; }
    int modelRows() const { return view()->model() ? view()->model()->rowCount() : 0; }

    QList<int> shownColumns() const
    {
        QList<int> columns;
        const QHeaderView *header = view()->horizontalHeader();
        for (int visual = 0; visual < modelColumns(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!view()->isColumnHidden(logical)) {
                columns << logical;
            }
        }
        return columns;
    }

    int childCount() const override { return (modelRows() + 1) * (modelColumns() + 1); }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(at);
        return index.isValid() ? item(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface *item(int row, int column) const
    {
        return child((row + 1) * (modelColumns() + 1) + column + 1);
    }

    // QAccessibleTableInterface, in visible columns
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        const QList<int> columns = shownColumns();
        if (row < 0 || row >= modelRows() || column < 0 || column >= columns.size()) {
            return nullptr;
        }
        return item(row, columns[column]);
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        const QModelIndexList indexes = view()->selectionModel()->selectedIndexes();
        for (const QModelIndex &index : indexes) {
            if (!view()->isColumnHidden(index.column())) {
                cells << item(index.row(), index.column());
            }
        }
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const QList<int> columns = shownColumns();
        return column >= 0 && column < columns.size()
                   ? view()->model()->headerData(columns[column], Qt::Horizontal).toString()
                   : QString();
    }
    QString rowDescription(int row) const override { return view()->model()->headerData(row, Qt::Vertical).toString(); }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return static_cast<int>(shownColumns().size()); }
    int rowCount() const override { return modelRows(); }
    QList<int> selectedColumns() const override
    {
        QList<int> selected;
        const QList<int> columns = shownColumns();
        for (int i = 0; i < columns.size(); ++i) {
            if (view()->selectionModel()->isColumnSelected(columns[i], QModelIndex())) {
                selected << i;
            }
        }
        return selected;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        const QModelIndexList indexes = view()->selectionModel()->selectedRows();
        for (const QModelIndex &index : indexes) {
            rows << index.row();
        }
        return rows;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return view()->selectionModel()->isRowSelected(row, QModelIndex()); }
    // The grid's selection follows its current record; a screen reader moves that, not the selection.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { clearChildren(); }

private:
    void clearChildren()
    {
        for (const QAccessible::Id id : std::as_const(m_children)) {
            QAccessible::deleteAccessibleInterface(id);
        }
        m_children.clear();
    }

    mutable QHash<int, QAccessible::Id> m_children;
};

// One cell, column header or row header of the grid.
class GridItem : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    GridItem(QTableView *view, int row, int column)
        : m_view(view)
        , m_row(row)
        , m_column(column)
    {}

    bool isValid() const override { return m_view && m_row < rows() && m_column < columns(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QAccessible::Role role() const override
    {
        if (m_row < 0) {
            return QAccessible::ColumnHeader;
        }
        return m_column < 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || hidden() || !m_view) {
            return {};
        }
        const QAbstractItemModel *model = m_view->model();
        if (m_row < 0) {
            return m_column < 0 ? QString() : model->headerData(m_column, Qt::Horizontal).toString();
        }
        return m_column < 0 ? model->headerData(m_row, Qt::Vertical).toString()
                            : model->index(m_row, m_column).data().toString();
    }

    QRect rect() const override
    {
        if (hidden() || !m_view || m_row < 0 || m_column < 0) {
            return {};
        }
        const QRect cell = m_view->visualRect(m_view->model()->index(m_row, m_column));
        return QRect(m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (hidden() || !m_view) {
            state.invisible = true;
            return state;
        }
        if (m_row >= 0 && m_column >= 0) {
            const QModelIndex index = m_view->model()->index(m_row, m_column);
            state.selectable = true;
            state.focusable = true;
            state.selected = m_view->selectionModel()->isSelected(index);
            state.focused = m_view->hasFocus() && m_view->currentIndex() == index;
            state.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(index));
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface && role() == QAccessible::Cell
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    // QAccessibleTableCellInterface; column indexes count the visible columns only
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {tableInterface()->item(-1, m_column)}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {tableInterface()->item(m_row, -1)}; }
    int columnIndex() const override { return static_cast<int>(tableInterface()->shownColumns().indexOf(m_column)); }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return tableInterface(); }

private:
    GridAccessible *tableInterface() const { return static_cast<GridAccessible *>(parent()); }
    bool hidden() const { return !m_view || (m_column >= 0 && m_view->isColumnHidden(m_column)); }
    int rows() const { return m_view && m_view->model() ? m_view->model()->rowCount() : 0; }
    int columns() const { return m_view && m_view->model() ? m_view->model()->columnCount() : 0; }

    QPointer<QTableView> m_view;
    int m_row;
    int m_column;
};

QAccessibleInterface *GridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    if (const auto known = m_children.constFind(index); known != m_children.cend()) {
        return QAccessible::accessibleInterface(*known);
    }
    const int width = modelColumns() + 1;
    auto *item = new GridItem(view(), index / width - 1, index % width - 1);
    m_children.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int GridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        if (it.value() == id) {
            return it.key();
        }
    }
    return -1;
}

// A plain QWidget window would be announced as a filler; the window is a frame, and its name is
// its caption as it is now (the version is added to it at start-up).
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {}

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? widget()->windowTitle() : QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QStringLiteral("qorvanel::ui::TForm1") && object->isWidgetType()) {
        return new WindowAccessible(static_cast<QWidget *>(object));
    }
    if (className == QStringLiteral("QTableView") && object->objectName() == QStringLiteral("DBGrid1")) {
        return new GridAccessible(static_cast<QTableView *>(object));
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    QAccessible::installFactory(accessibleFactory);
}

} // namespace qorvanel::ui
