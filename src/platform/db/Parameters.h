#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

// Named parameters of SQL text. ":name" is a parameter; "::type" casts and anything
// inside quotes are not.
class Parameters {
public:
    void setValue(const QString& name, const QVariant& value);
    QVariant value(const QString& name) const;
    bool contains(const QString& name) const;

    // The text with each parameter replaced by its value as a literal; a parameter
    // without a value is an error.
    QString bind(const QString& sql) const;

    static QStringList namesIn(const QString& sql);

    bool operator==(const Parameters&) const = default;

private:
    struct Entry {
        QString name;
        QVariant value;
        bool operator==(const Entry&) const = default;
    };
    const Entry* find(const QString& name) const;
    QVector<Entry> entries_;
};

}  // namespace db
