#pragma once
// The image list `vizor` of the main window: button pictures by key. ListImages(key) gives the
// picture; a key the list does not hold gives an empty icon and a warning in the log (the
// screen then shows its button without a picture rather than failing).
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace platform::forms {

class ImageList {
public:
    ImageList();

    QIcon ListImages(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;   // in list order

private:
    struct Picture {
        QString symbol;
        quint32 color;   // &HBBGGRR
    };
    QStringList order_;
    QHash<QString, Picture> pictures_;
    mutable QHash<QString, QIcon> cache_;
};

// The one image list of the process.
ImageList &vizor();

}  // namespace platform::forms
