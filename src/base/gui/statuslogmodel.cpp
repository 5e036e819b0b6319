/*
 * Holds log rows for a table view, appending at the bottom and dropping from the top. Each change
 * to the list is bracketed by the matching begin and end calls, which attached views rely on to
 * keep their indexes and selection right.
 */
#include "base/gui/statuslogmodel.h"

namespace Qix {

StatusLogModel::StatusLogModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void StatusLogModel::appendRow(const Row &row)
{
    const int index = int(m_rows.size());
    beginInsertRows({}, index, index);
    m_rows.append(row);
    endInsertRows();
    // One row in, one row out in the steady state.
    while (m_rows.size() > m_cap) {
        // Usually runs once, but a lowered cap takes effect only here: with 500 rows and the cap
        // set to 10, the next append removes 491.
        beginRemoveRows({}, 0, 0);
        m_rows.removeFirst();
        endRemoveRows();
    }
}

int StatusLogModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StatusLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant StatusLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.time;
    case 1:
        return row.level;
    case 2:
        return row.message;
    default:
        return {};
    }
}

QVariant StatusLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("Time");
    case 1:
        return QStringLiteral("Level");
    case 2:
        return QStringLiteral("Message");
    default:
        return {};
    }
}

} // namespace Qix
