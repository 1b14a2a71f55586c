#pragma once
// Every outside component (message box, popup, editors) is created by class name through this
// factory, so a test can put a double in place of any of them without touching the screens.
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

namespace platform::components {

class ComponentFactory {
public:
    using Creator = std::function<QObject *()>;

    static ComponentFactory &instance();

    // Registers (or replaces) the creator of a class; returns the creator it replaced.
    Creator setCreator(const QString &className, Creator creator);
    bool has(const QString &className) const;

    // Creates an instance, or raises Eroare 429 when the class is unknown. The caller owns it.
    QObject *create(const QString &className) const;

    template <class T> T *create(const QString &className) const {
        QObject *object = create(className);
        if (auto *typed = qobject_cast<T *>(object))
            return typed;
        delete object;
        throwWrongType(className);
        return nullptr;
    }

private:
    ComponentFactory();
    [[noreturn]] static void throwWrongType(const QString &className);
    QHash<QString, Creator> creators_;
};

}  // namespace platform::components
