// Printing through a real CUPS: a private cupsd started by
// scripts/cups-test-server.sh, whose queue "glyphora-file" writes each job to a
// file, read back with pdftotext. Skipped only when cupsd is not installed, and
// then not in CI (GLYPHORA_REQUIRE_CUPS=1 turns the skip into a failure).
#include "core/Globals.h"
#include "order/Cart.h"
#include "order/CartItems.h"
#include "order/OrderWindows.h"
#include "order/PrintJob.h"
#include "order/Prtcart.h"
#include "order/zkPrint.h"
#include "files/zkFileSys.h"
#include "platform/linux/CupsPrint.h"
#include "platform/linux/LinuxPlatform.h"
#include "ui/PrintDialog.h"

#include "FakePlatform.h"
#include "PdfReadBack.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Records the print jobs it is given, with their documents, and answers as told.
class RecordingPlatform : public FakePlatform {
public:
    SpoolResult SubmitPrintFile(const SpoolRequest& request) override
    {
        requests.push_back(request);
        documents.push_back(QByteArray::fromStdString(request.document));
        return answer;
    }
    SpoolResult answer{17, ""};
    std::vector<SpoolRequest> requests;
    std::vector<QByteArray> documents;
};

// Prints a few lines through the helper on the printer the dialog hook chose.
bool PrintLines(const std::string& queue, TPrintJob*& jobOut, std::unique_ptr<TPrintJob>& holder,
                const std::function<void(QPrinter&)>& adjust = {})
{
    QPrinter printer(QPrinter::HighResolution);
    SetPrintDialogHook([&](QPrinter& p) {
        if (adjust)
            adjust(p);
        return ChooseQueue(queue);
    });
    const bool chosen = ExecutePrintDialog(printer, nullptr);
    SetPrintDialogHook(nullptr);
    if (!chosen)
        return false;
    holder = std::make_unique<TPrintJob>(printer);
    jobOut = holder.get();
    if (!holder->Begin())
        return false;
    TZkPrint page(holder->Canvas(), holder->Printer());
    page.Setup(false);
    page.ArialFont(18);
    page.TextAt(420, "Bestellung");
    page.TimesFont(10);
    page.NewLine();
    page.LineAt(420, "Quillmark Software GmbH");
    page.LineAt(420, "Grüße aus Freiburg");
    return holder->End();
}

// The ordering windows in German, their message boxes answered by the test.
struct GermanOrdering {
    GermanOrdering()
    {
        Language = 0;
        for (TTextWindow* w : windows.TextWindows())
            w->SetGerman();
    }
    ProgramStateGuard state;
    BoxAnswerer boxes;
    TOrderWindows windows{nullptr};
};

// The customer fills the order form's required fields (a German address,
// payment by cheque) and presses Print.
void FillTheOrderFormAndPrint()
{
    PrtCartForm->NameEdit->setText("Erika Mustermann");
    PrtCartForm->StreetEdit->setText("Hauptstraße 5");
    PrtCartForm->ZipEdit->setText("10115");
    PrtCartForm->TownEdit->setText("Berlin");
    PrtCartForm->EmailEdit->setText("erika@example.org");
    PrtCartForm->OKButton->click();
}

} // namespace

class CupsPrint : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A short folder name: the scheduler's socket lives in it.
        char pattern[] = "/tmp/glyphora-cups-XXXXXX";
        if (!::mkdtemp(pattern)) {
            failure_ = "cannot create a temporary folder";
            return;
        }
        dir_ = pattern;
        QProcess start;
        start.start("bash", {GLYPHORA_CUPS_TEST_SERVER, "start", QString::fromStdString(dir_),
                             QString::number(::getpid())});
        start.waitForFinished(60000);
        const QString out = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
        const std::string err = start.readAllStandardError().toStdString();
        if (start.exitStatus() == QProcess::NormalExit && start.exitCode() == 2) {
            const char* require = std::getenv("GLYPHORA_REQUIRE_CUPS"); // set by CI
            (require && *require == '1' ? failure_ : skip_) =
                "cupsd is not installed (Debian package cups-daemon): "
                "printing through a real CUPS queue is not tested";
            return;
        }
        if (start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0 ||
            !out.section('\n', -1).startsWith("CUPS_SERVER=")) {
            failure_ = "the private cupsd did not start: " + err;
            return;
        }
        // Before the application and the first QPrinter: libcups reads it once.
        ::setenv("CUPS_SERVER", out.section('\n', -1).mid(12).toLocal8Bit().constData(), 1);
        started_ = true;
    }

    static void TearDownTestSuite()
    {
        if (started_) {
            QProcess stop;
            stop.start("bash", {GLYPHORA_CUPS_TEST_SERVER, "stop", QString::fromStdString(dir_)});
            stop.waitForFinished(30000);
            started_ = false;
        }
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    void SetUp() override
    {
        if (!skip_.empty())
            GTEST_SKIP() << skip_;
        ASSERT_TRUE(failure_.empty()) << failure_;
        TestApp();
        QFile::remove(Output());
    }

    // The real print service, unless a test puts a fake in front of it.
    LinuxPlatform linux_;
    ScopedPlatform usePlatform_{&linux_};

    static QString Output() { return QString::fromStdString(dir_ + "/output/glyphora-file"); }

    // Waits until the queue has written a whole PDF.
    static bool WaitForOutput()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            QFile file(Output());
            if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF"))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static inline std::string dir_;
    static inline std::string skip_;
    static inline std::string failure_;
    static inline bool started_ = false;
};

TEST_F(CupsPrint, PrintsThroughTheQueue)
{
    TPrintJob* job = nullptr;
    std::unique_ptr<TPrintJob> holder;
    ASSERT_TRUE(PrintLines("glyphora-file", job, holder))
        << (job ? job->Error().detail : std::string("queue not listed"));
    ASSERT_TRUE(WaitForOutput()) << "the queue wrote nothing";

    const PdfContent pdf = ReadPdf(Output().toStdString());
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].width, 595.3, 0.5); // the queue's A4
    EXPECT_NE(pdf.Joined().find("Bestellung Quillmark Software GmbH Grüße aus Freiburg"),
              std::string::npos) << pdf.Joined();
    // Laid out inside the printable area that the queue's driver reports.
    const QRectF paint = job->Printer().pageLayout().paintRect(QPageLayout::Point);
    EXPECT_GT(paint.left(), 0);
    EXPECT_NEAR(pdf.Find("Bestellung").at(0).xMin, paint.left() + 450 * 72 / 150 * 72.0 / 600, 0.13);
}

TEST_F(CupsPrint, RefusedJobIsReportedWithTheQueueAndTheReason)
{
    TPrintJob* job = nullptr;
    std::unique_ptr<TPrintJob> holder;
    ASSERT_FALSE(PrintLines("glyphora-rejecting", job, holder));
    ASSERT_NE(job, nullptr) << "queue not listed";
    EXPECT_EQ(job->Error().reason, PrintFailure::Rejected);
    EXPECT_EQ(job->Error().printer, "glyphora-rejecting");
    EXPECT_NE(job->Error().detail.find("not accepting"), std::string::npos) << job->Error().detail;
}

TEST_F(CupsPrint, JobCarriesTheDialogsSettings)
{
    // What goes to the print service: the rendered PDF and the options Qt's
    // own CUPS printing would send.
    RecordingPlatform spooler;
    ScopedPlatform use(&spooler);
    TPrintJob* job = nullptr;
    std::unique_ptr<TPrintJob> holder;
    ASSERT_TRUE(PrintLines("glyphora-file", job, holder, [](QPrinter& p) {
        p.setCopyCount(2);
        p.setCollateCopies(true);
        p.setDocName("Bestellung");
    }));
    ASSERT_EQ(spooler.requests.size(), 1u);
    const SpoolRequest& sent = spooler.requests[0];
    EXPECT_EQ(sent.queue, "glyphora-file");
    EXPECT_EQ(sent.title, "Bestellung");
    using Options = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(sent.options, (Options{{"media", "A4"}, {"copies", "2"}, {"Collate", "True"},
                                     {"sides", "one-sided"}}));
    ASSERT_EQ(spooler.documents.size(), 1u);
    EXPECT_TRUE(spooler.documents[0].startsWith("%PDF-"));
    EXPECT_TRUE(spooler.documents[0].trimmed().endsWith("%%EOF"));
    EXPECT_FALSE(QFile::exists(Output())); // nothing reached CUPS

    // A refusal comes back with the service's words.
    spooler.answer = {0, "Unauthorized"};
    ASSERT_FALSE(PrintLines("glyphora-file", job, holder));
    EXPECT_EQ(job->Error().reason, PrintFailure::Rejected);
    EXPECT_EQ(job->Error().detail, "Unauthorized");
}

TEST_F(CupsPrint, TheRealDialogListsTheQueues)
{
    // The dialog itself (no hook): it lists the private queues; choosing one
    // and pressing Print leaves that queue on the printer.
    QPrinter printer(QPrinter::HighResolution);
    QStringList listed;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return; // not up yet
        poll.stop();
        for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
            const int at = box->findText("glyphora-file");
            if (at < 0)
                continue;
            for (int i = 0; i < box->count(); ++i)
                listed << box->itemText(i);
            box->setCurrentIndex(at);
        }
        if (listed.isEmpty())
            dialog->reject();
        else
            dialog->accept();
    });
    poll.start(20);
    const bool chosen = ExecutePrintDialog(printer, nullptr);
    EXPECT_TRUE(listed.contains("glyphora-file")) << listed.join(", ").toStdString();
    EXPECT_TRUE(listed.contains("glyphora-rejecting")) << listed.join(", ").toStdString();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(printer.printerName(), "glyphora-file");
    EXPECT_TRUE(printer.outputFileName().isEmpty());
}

// The customer's way: the cart window's Continue, the order form filled in,
// Print, the queue chosen in the print dialog; what the queue wrote is the
// order form. A queue that refuses the job leaves the order as it was.
TEST_F(CupsPrint, OrderFormThroughTheQueue)
{
    GermanOrdering ordering;
    BoxAnswerer& boxes = ordering.boxes;
    PrtCartForm->Today = [] { return QDate(2024, 3, 5); };
    auto order = [&](const std::string& queue) {
        CartItems[11].Count = 1;
        boxes.answers = {IDYES}; // a German address
        SetPrintDialogHook([&](QPrinter&) { return ChooseQueue(queue); });
        ModalScript modal;
        modal.steps.push_back([](QDialog*) { CartForm->PrintButton->click(); });
        modal.steps.push_back([](QDialog*) { FillTheOrderFormAndPrint(); });
        CartForm->ShowModal();
        SetPrintDialogHook(nullptr);
        return modal.leftOpen;
    };

    EXPECT_EQ(order("glyphora-file"), 0); // both windows closed after printing
    EXPECT_TRUE(PrtCartForm->Logic.Printed);
    EXPECT_TRUE(CartIsEmpty());
    ASSERT_TRUE(WaitForOutput()) << "the queue wrote nothing";
    const PdfContent pdf = ReadPdf(Output().toStdString());
    EXPECT_EQ(pdf.pages.size(), 1u);
    const std::vector<std::string> lines = pdf.Lines();
    for (const char* line : {"Bestellung 5.03.2024 pravixel", "Quillmark Software GmbH Erika Mustermann",
                             "79098 Freiburg 10115 Berlin", "1 * Glyphora XXL à EUR 59,95 EUR 59,95",
                             "Gesamtbetrag EUR 59,95",
                             "Die Bezahlung erfolgt mit beiliegendem Scheck über EUR 59,95."})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    EXPECT_EQ(boxes.Texts().size(), 1u); // the address question

    QFile::remove(Output());
    EXPECT_EQ(order("glyphora-rejecting"), 2); // both still open: nothing was printed
    EXPECT_FALSE(PrtCartForm->Logic.Printed);
    EXPECT_EQ(CartItems[11].Count, 1);
    EXPECT_EQ(PrtCartForm->NameEdit->text(), "Erika Mustermann");
    ASSERT_EQ(boxes.boxes.size(), 3u);
    const std::string& message = boxes.boxes[2].text;
    EXPECT_EQ(message.rfind("Der Drucker \"glyphora-rejecting\" hat den Druckauftrag abgelehnt.\nGrund: ", 0), 0u)
        << message;
    EXPECT_EQ(boxes.boxes[2].owner, PrtCartForm);
    EXPECT_FALSE(QFile::exists(Output()));
}

namespace {

// The process's file size limit, lowered for one scope (the hard limit stays,
// so the old one can be restored). Writes beyond it fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        zkfile_sys::IgnoreFileSizeSignal();
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

// The private scheduler stopped (SIGSTOP) for one scope: it takes connections
// and never answers, like a hung print server. A watchdog lets it go on after
// a while, so that a test that waits for it on the window thread fails
// instead of hanging.
class StalledScheduler {
public:
    explicit StalledScheduler(pid_t pid) : pid_(pid)
    {
        ::kill(pid_, SIGSTOP);
        watchdog_ = std::thread([this] {
            std::unique_lock<std::mutex> hold(lock_);
            if (!released_.wait_for(hold, std::chrono::seconds(20), [this] { return done_; }))
                ::kill(pid_, SIGCONT);
        });
    }
    ~StalledScheduler() { Resume(); }
    void Resume()
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        released_.notify_all();
        if (watchdog_.joinable())
            watchdog_.join();
        ::kill(pid_, SIGCONT);
    }

private:
    pid_t pid_;
    std::mutex lock_;
    std::condition_variable released_;
    bool done_ = false;
    std::thread watchdog_;
};

} // namespace

// The order form printed while the process may write no more than 12 KiB to
// any file (as with a full temporary folder or a small file size limit): the
// queue gets the whole document, and a PDF file that cannot be written whole
// is not written at all and is reported, with the order kept.
TEST_F(CupsPrint, AFileSizeLimitCutsNoPrintout)
{
    GermanOrdering ordering;
    BoxAnswerer& boxes = ordering.boxes;
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString pdf = files.filePath("order.pdf");
    auto order = [&](const PrintDialogChoice& choice) {
        CartItems[11].Count = 1;
        boxes.boxes.clear();
        boxes.answers = {IDYES}; // a German address
        SetPrintDialogHook([&](QPrinter&) { return choice; });
        ModalScript modal;
        modal.steps.push_back([](QDialog*) { CartForm->PrintButton->click(); });
        modal.steps.push_back([](QDialog*) { FillTheOrderFormAndPrint(); });
        const FileSizeLimit limit(12 * 1024);
        CartForm->ShowModal();
        SetPrintDialogHook(nullptr);
    };

    order(ChooseQueue("glyphora-file"));
    EXPECT_TRUE(PrtCartForm->Logic.Printed) << ::testing::PrintToString(boxes.Texts());
    ASSERT_TRUE(WaitForOutput()) << "the queue wrote nothing";
    const std::vector<std::string> lines = ReadPdf(Output().toStdString()).Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Gesamtbetrag EUR 59,95"), 1)
        << ::testing::PrintToString(lines);

    order(ChoosePdfFile(pdf.toStdString()));
    EXPECT_FALSE(PrtCartForm->Logic.Printed);
    EXPECT_EQ(CartItems[11].Count, 1);
    EXPECT_EQ(PrtCartForm->NameEdit->text(), "Erika Mustermann");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text.rfind("Die Datei \"" + pdf.toStdString() +
                                        "\" konnte nicht vollständig geschrieben werden.\nGrund: ", 0), 0u)
        << boxes.boxes[1].text;
    EXPECT_EQ(boxes.boxes[1].owner, PrtCartForm);
    EXPECT_EQ(QDir(files.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList()); // neither the file nor a piece of it
}

// The print server stops answering once the printer is chosen. The window
// never waits on it: a message shows that it waits, and past the limit the
// order form stays with its entries and the cart, and says which printer did
// not answer. Cancel does the same at once. The job that the server creates
// when it comes back is cancelled, so that no order comes out that the user
// was told had not been printed.
TEST_F(CupsPrint, AHungPrintServerNeverFreezesTheWindow)
{
    GermanOrdering ordering;
    BoxAnswerer& boxes = ordering.boxes;
    PrtCartForm->PrintServiceLimit = std::chrono::milliseconds(1500);
    PrtCartForm->PrintServiceMessageAfter = std::chrono::milliseconds(200);
    QFile pidFile(QString::fromStdString(dir_ + "/cupsd.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t scheduler = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(scheduler, 0);

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel pressed" : "no answer");
        CartItems[11].Count = 1;
        boxes.boxes.clear();
        boxes.answers = {IDYES};
        std::unique_ptr<StalledScheduler> stalled;
        SetPrintDialogHook([&](QPrinter& p) {
            // The dialog is done with the print service: it hangs from now on.
            p.setPrinterName("glyphora-file");
            stalled = std::make_unique<StalledScheduler>(scheduler);
            return ChooseQueue("glyphora-file");
        });
        std::string waitText;
        QElapsedTimer clock;
        ModalScript modal;
        modal.steps.push_back([](QDialog*) { CartForm->PrintButton->click(); });
        modal.steps.push_back([](QDialog*) { FillTheOrderFormAndPrint(); });
        modal.steps.push_back([&](QDialog* waiting) {
            if (auto* label = waiting->findChild<QLabel*>())
                waitText = label->text().toStdString();
            if (cancel) {
                for (QPushButton* b : waiting->findChildren<QPushButton*>())
                    if (b->text() == "Abbrechen")
                        b->click();
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(!waiting->isVisible(), 10000);
            }
        });
        clock.start();
        CartForm->ShowModal();
        const qint64 elapsed = clock.elapsed();
        SetPrintDialogHook(nullptr);

        EXPECT_LT(elapsed, 10000) << "the window waited for the stalled print server";
        EXPECT_EQ(waitText, "Das Bestellformular wird an den Drucker \"glyphora-file\" übergeben …");
        EXPECT_EQ(modal.shown.size(), 3u); // cart, order form, the wait
        EXPECT_FALSE(PrtCartForm->Logic.Printed);
        EXPECT_EQ(CartItems[11].Count, 1);
        EXPECT_EQ(PrtCartForm->NameEdit->text(), "Erika Mustermann");
        ASSERT_EQ(boxes.boxes.size(), 2u) << ::testing::PrintToString(boxes.Texts());
        const std::string expected = cancel ? "Das Drucken auf \"glyphora-file\" wurde abgebrochen."
                                            : "Der Drucker \"glyphora-file\" hat nicht geantwortet.";
        EXPECT_EQ(boxes.boxes[1].text.rfind(expected + "\n\nDie Bestellung wurde nicht gedruckt", 0), 0u)
            << boxes.boxes[1].text;

        // The server comes back: what it was given is cancelled, not printed.
        stalled->Resume();
        QThread::msleep(3000);
        EXPECT_FALSE(QFile::exists(Output())) << "an abandoned order was printed";
    }
}

// The hand-over itself, without a window: a job the server creates after the
// caller gave up is cancelled; one it answers first is kept by the caller.
TEST_F(CupsPrint, AnAbandonedJobIsCancelledWhenTheServerComesBack)
{
    QFile pidFile(QString::fromStdString(dir_ + "/cupsd.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t scheduler = pidFile.readAll().trimmed().toInt();
    SpoolRequest request{"glyphora-file", {}, "Bestellung", {{"media", "A4"}},
                         std::make_shared<SpoolHandover>()};
    {
        // A complete small PDF made here, as the program makes its printouts.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(100, 100, "Bestellung");
        painter.end();
        request.document = buffer.data().toStdString();
    }
    SpoolResult result;
    {
        StalledScheduler stalled(scheduler);
        std::thread submit([&] { result = CupsSubmit(request); });
        QThread::msleep(300);
        EXPECT_TRUE(request.handover->Abandon());
        stalled.Resume();
        submit.join();
    }
    EXPECT_FALSE(result.Accepted());
    EXPECT_FALSE(request.handover->Commit());
    QThread::msleep(2000);
    EXPECT_FALSE(QFile::exists(Output())) << "an abandoned job was printed";

    // Not given up: the job goes through, and the caller can no longer give up.
    request.handover = std::make_shared<SpoolHandover>();
    result = CupsSubmit(request);
    EXPECT_TRUE(result.Accepted()) << result.error;
    EXPECT_FALSE(request.handover->Abandon());
    EXPECT_TRUE(WaitForOutput());
}
