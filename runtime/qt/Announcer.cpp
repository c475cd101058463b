// SPDX-License-Identifier: GPL-3.0-or-later
// Announcements as notifications: one object per text, which "appears" (an
// object-show event) with the text as its name.  Screen readers speak a
// notification that appears without moving the focus, and queue it after
// what they are saying.
#include "runtime/qt/Announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>

namespace drommelby::qt {
namespace {

// The push that makes nine drops the oldest, so the text of the last eight stays readable.
constexpr std::size_t kKeep = 8;

class Announcement : public QObject {
public:
    explicit Announcement(QString text) : text(std::move(text)) {
        setObjectName(QString::fromLatin1(Announcer::kObjectName));
    }
    const QString text;
};

class AnnouncementAccessible : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(Announcement* a) : QAccessibleObject(a) {}
    // The application stands as parent, since an announcement belongs to no window.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Only the name carries the text; a query for a description or value gets an empty string. The
    // cast holds because the constructor takes nothing but an Announcement.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<Announcement*>(object())->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
};

}  // namespace

Announcer::Announcer(std::function<bool()> settling) : settling_(std::move(settling)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The first check comes after kDelayMs, then every 20 ms while windows settle: at about
        // 100, 120, 140 and so on, until kMaxWaitMs has passed since the first waiting text.
        // Without a settling_ function the first timeout flushes.
        if (settling_ && settling_() && since_.elapsed() < kMaxWaitMs) return timer_.start(20);
        flush();
    });
}

Announcer::~Announcer() = default;

void Announcer::say(const QString& text) {
    if (text.isEmpty()) return;
    waiting_.push_back(text);
    // Only the first text starts the clock. Later ones join its batch and neither restart the
    // delay nor lengthen the longest wait.
    if (!timer_.isActive()) {
        since_.start();
        timer_.start(kDelayMs);
    }
}

void Announcer::flush() {
    while (!waiting_.empty()) {
        const QString text = waiting_.front();
        // Taken off the queue before the signal goes out, so a slot that calls say() only appends,
        // and this loop announces that text too.
        waiting_.pop_front();
        if (QAccessible::isActive()) {  // someone listens
            auto a = std::make_unique<Announcement>(text);
            // Registered before the event, so that whoever looks up the object finds this
            // interface. Qt owns it from here and deletes it when the object is destroyed.
            QAccessible::registerAccessibleInterface(new AnnouncementAccessible(a.get()));
            QAccessibleEvent shown(a.get(), QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
            recent_.push_back(std::move(a));
            if (recent_.size() > kKeep) recent_.pop_front();
        }
        emit announced(text);
    }
}

}  // namespace drommelby::qt
