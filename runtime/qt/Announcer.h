// SPDX-License-Identifier: GPL-3.0-or-later
// Spoken announcements for screen readers: each text is presented once,
// politely and without moving the focus, as a notification that appears.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

namespace drommelby::qt {

class Announcer : public QObject {
    Q_OBJECT
public:
    // `settling` tells whether windows are still coming forward: an announcement waits
    // for them (a little), so that presenting the new window does not cut it short.
    explicit Announcer(std::function<bool()> settling = {});
    ~Announcer() override;

    // Announces `text` (once, after the others still waiting); an empty text is not announced.
    void say(const QString& text);
    // Texts waiting to be announced.
    std::size_t waiting() const { return waiting_.size(); }

    // The object name of every announcement (its role is Notification).
    static constexpr const char* kObjectName = "announcement";

    static constexpr int kDelayMs = 100;     // after the text is written
    static constexpr int kMaxWaitMs = 1000;  // for windows that never come forward

signals:
    // An announcement was made (to screen readers, if any listens).
    void announced(const QString& text);

private:
    void flush();

    std::function<bool()> settling_;
    QTimer timer_;
    QElapsedTimer since_;
    std::deque<QString> waiting_;
    // The last announcements, kept a while: a screen reader reads their text after the event.
    std::deque<std::unique_ptr<QObject>> recent_;
};

}  // namespace drommelby::qt
