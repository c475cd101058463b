// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/qt/Assets.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

#include "runtime/Runtime.h"

namespace drommelby::qt {

// Loads a picture on first use and keeps it, a null image for an unknown name included, so no name
// is read twice. The reference points into the hash, where a later insert may move entries: copy
// the image, as the widgets do, rather than keep the reference.
const QImage& asset(const std::string& name) {
    static QHash<QString, QImage> cache;
    const QString key = QString::fromStdString(name);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, QImage(QStringLiteral(":/assets/%1.bmp").arg(key)));
    return *it;
}

// Tests only that the files exist; nothing is decoded or cached here.
void checkAssets(const Runtime& rt) {
    for (int f = 0; f < rt.formCount(); ++f)
        for (const AssetSpec& a : bitmapsOf(rt.form(f)))
            if (!QFile::exists(QStringLiteral(":/assets/%1.bmp").arg(QString::fromStdString(a.name))))
                throw std::runtime_error("the window " + rt.form(f).name +
                                         " shows a picture the program does not have: assets/" + a.name + ".bmp");
}

QIcon programIcon() { return windowIcon(""); }

QIcon windowIcon(const std::string& name) {
    const QString file = QStringLiteral(":/assets/%1.ico")
                             .arg(name.empty() ? QStringLiteral("drommelby") : QString::fromStdString(name));
    if (QFile::exists(file)) return QIcon(file);
    // An unknown name retries once with the empty name; if that file is missing too, the result is
    // a null icon, not endless recursion.
    if (!name.empty()) return programIcon();
    return {};
}

}  // namespace drommelby::qt
