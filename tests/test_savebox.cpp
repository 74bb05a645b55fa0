// The editor's Save through its real window, dialogs and error box, for a fault that only
// the real system calls show: check_writer_faults.sh runs it under strace fault injection
// and says through the environment what the box must show. Run alone, it saves into a
// missing folder.
//   SAVEBOX_NAME    the name typed into the save dialog
//   SAVEBOX_TEXT    the box's text, %1 standing for the name
//   SAVEBOX_DETAIL  the box's details
//   SAVEBOX_KEEPS   1 when the name must be remembered after the box
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace irrgarten;
using namespace Qt::StringLiterals;

class TestSaveBox : public QObject {
    Q_OBJECT

private slots:
    void saveShowsTheBox()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = qEnvironmentVariable("SAVEBOX_NAME", dir.filePath(u"fehlt/karte.map"_s));
        const QString text = qEnvironmentVariable("SAVEBOX_TEXT", u"Datei %1 kann nicht erstellt werden."_s).arg(name);
        const QString detail = qEnvironmentVariable("SAVEBOX_DETAIL", u"Der Ordner fehlt (ENOENT)."_s);
        const bool keeps = qEnvironmentVariableIntValue("SAVEBOX_KEEPS") == 1;

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList seen;
        QString shownText, shownDetail;
        // Answers each modal window as it comes: the name into the save dialog, Return to the box.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || seen.contains(modal->objectName()))
                return;
            seen << modal->objectName();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
                edit->setText(name);
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shownText = box->text();
                shownDetail = box->detailedText();
                box->accept();
            } else {
                modal->close();
            }
        });
        answer.start();
        form.form().Speichern1->trigger();
        answer.stop();

        QCOMPARE(seen, (QStringList{u"SaveDialog1"_s, u"ErrorBox"_s}));
        QCOMPARE(shownText, text);
        QCOMPARE(shownDetail, detail);
        QCOMPARE(form.fileCommands().CurrentFileName(), keeps ? name : QString());
    }
};

QTEST_MAIN(TestSaveBox)
#include "test_savebox.moc"
