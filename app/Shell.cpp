#include "Shell.h"

#include "FileCommands.h"
#include "IconPixels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <ranges>

using namespace Qt::StringLiterals;

namespace irrgarten {

QString applicationTitleFromPath(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QRect fitOnScreen(QRect frame, const QRect& available)
{
    frame.setSize(frame.size().boundedTo(available.size()));
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    return frame;
}

void showErrorBox(QWidget* parent, const QString& message, const QString& cause)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), withFullStop(message),
                    QMessageBox::Ok, parent);
    box.setObjectName(u"ErrorBox"_s);
    if (!cause.isEmpty())
        box.setDetailedText(cause + u'.');
    box.exec();
}

QIcon applicationIcon()
{
    static_assert(std::ranges::equal(icon::kSizes | std::views::transform(&icon::Pixels::size), kWindowIconSizes),
                  "app/CMakeLists.txt compiles in other sizes");
    QIcon compiledIn;
    for (const icon::Pixels& pixels : icon::kSizes)
        compiledIn.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.argb), pixels.size,
                                                       pixels.size, QImage::Format_ARGB32)));
    return compiledIn;
}

namespace {

/// Waits for the first paint of a window, then looks into the icon theme once and goes.
class ThemeIconAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !mDone) {
            mDone = true;
            // Queued: the paint in progress and its flush to the screen come first. In hicolor,
            // the theme every other inherits, the icon is the one installed with the program,
            // the compiled-in pixels: only another theme can draw it differently.
            QTimer::singleShot(0, this, [this] {
                if (QIcon::themeName() != u"hicolor"_s && QIcon::hasThemeIcon(u"irrgarten"_s))
                    QGuiApplication::setWindowIcon(QIcon::fromTheme(u"irrgarten"_s));
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool mDone = false;
};

} // namespace

void useThemeIconAfterFirstPaint(QWidget* window)
{
    window->installEventFilter(new ThemeIconAfterFirstPaint(window));
}

void initApplication()
{
    QCoreApplication::setApplicationName(applicationTitleFromPath(QCoreApplication::applicationFilePath()));
    // Lets the desktop match the running window to the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(u"irrgarten"_s);
    QGuiApplication::setWindowIcon(applicationIcon());
    // Dates and sizes in the file dialogs are German whatever the system locale; Qt's German
    // translation gives the texts.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    installGermanQtTranslation();
}

bool installGermanQtTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(u"qtbase_de"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace irrgarten
