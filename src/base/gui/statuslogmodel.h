#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace Qix {

/// The rows of the status window's log list: time, level and "[category] message", newest
/// last, never more than the cap (the oldest rows go first).
class StatusLogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int DefaultCap = 1000;

    explicit StatusLogModel(QObject *parent = nullptr);

    struct Row
    {
        QString time;
        QString level;
        QString message;
    };

    void appendRow(const Row &row);
    const Row &row(int index) const { return m_rows.at(index); }
    void setCap(int cap) { m_cap = cap; }
    int cap() const { return m_cap; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<Row> m_rows;
    int m_cap = DefaultCap;
};

} // namespace Qix
