#pragma once
// The parameters of a command: what a stored procedure receives and hands back. They are bound
// by position; names are kept for reading a value back by name, for the logs and for the
// procedure bodies that read their inputs by name.
#include "platform/db/adoconstants.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace platform::db {

class Parametru {
public:
    Parametru() = default;
    Parametru(const QString &name, int type, int direction, long size, const QVariant &value)
        : name_(name), type_(type), direction_(direction), size_(size), value_(value) {}

    QString Name() const { return name_; }
    void setName(const QString &name) { name_ = name; }
    int Type() const { return type_; }
    void setType(int type) { type_ = type; }
    int Direction() const { return direction_; }
    void setDirection(int direction) { direction_ = direction; }
    // Advisory: a longer text is passed whole; the procedure body decides what it keeps.
    long Size() const { return size_; }
    void setSize(long size) { size_ = size; }
    QVariant Value() const { return value_; }
    void setValue(const QVariant &value) { value_ = value; }

    bool isInput() const { return direction_ == adParamInput || direction_ == adParamInputOutput; }

private:
    QString name_;
    int type_ = adVariant;
    int direction_ = adParamInput;
    long size_ = 0;
    QVariant value_;
};

class Parametri {
public:
    void Append(const Parametru &parameter) { items_.append(parameter); }
    int Count() const { return int(items_.size()); }
    // 0-based position; a position or name that is not there raises 3265.
    Parametru &Item(int index);
    const Parametru &Item(int index) const;
    // By name, without regard to case; a leading "@" is ignored on both sides.
    Parametru &Item(const QString &name);
    const Parametru &Item(const QString &name) const;
    Parametru &operator[](int index) { return Item(index); }
    Parametru &operator[](const QString &name) { return Item(name); }
    void Delete(int index);
    int indexOf(const QString &name) const;  // -1 when absent

    // For procedure bodies: the return value goes into the first parameter whose direction is
    // adParamReturnValue (ignored when the caller declared none).
    void setReturnValue(const QVariant &value);
    QVariant returnValue() const;

    // The values of every parameter, in order (logs and test doubles).
    QVariantList values() const;

    // Converts each input value to its declared type (numbers from text, dates to ISO text,
    // tinyint range, booleans); raises 3001 for a value that does not convert.
    void convertInputs();

private:
    QList<Parametru> items_;
};

}  // namespace platform::db
