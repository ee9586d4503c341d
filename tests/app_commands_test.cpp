#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/commands.h"
#include "app/workers.h"
#include "package/package_form.h"
#include "common/maker_info.h"
#include "common/settings.h"
#include "support/temp_dir.h"

namespace bcnk {
namespace {

// Records what the logic asked of the window; enough state to answer "is X enabled now".
class RecordingOps : public WindowOps {
  public:
    void SetText(int id, const Text& text) override { texts[id] = text; }
    void Enable(int id, bool enabled) override { this->enabled[id] = enabled; }
    void Show(int id, bool visible) override { shown[id] = visible; }
    void Animate(int id, bool running) override {
        animating[id] = running;
        finished[id] = false;
    }
    void ShowFinished(int id) override {
        animating[id] = false;
        finished[id] = true;
    }
    void Focus(int id) override { focused = id; }
    void SelectFirstTab() override { ++firstTabSelections; }
    void RefreshResultViews() override { ++viewRefreshes; }
    void ShowMessage(const Text& text, BoxIcon icon) override {
        boxes.push_back({text, icon});
        if (onMessage) {
            onMessage();
        }
    }
    void Open(const Text& target) override { opened.push_back(target); }
    bool FolderExists(const Text& path) override {
        queriedFolders.push_back(path);
        return existingFolder == path;
    }
    void OpenSettingsDialog() override { ++settingsDialogs; }
    Text AskReportPath(const Text& folder, const Text& fileName) override {
        reportDialogs.push_back({folder, fileName});
        return reportPath;
    }
    void DestroyMainWindow() override { ++destroyed; }
    bool StartScanWorker(std::unique_ptr<ScanOptions> options) override {
        if (!threadsStart) {
            return false;
        }
        scanOptions = std::move(options);
        return true;
    }
    bool StartGenerateWorker(std::unique_ptr<GenerateJob> job) override {
        if (!threadsStart) {
            return false;
        }
        generateJob = std::move(job);
        return true;
    }
    void Log(const Text& line) override { log.push_back(line); }

    bool IsEnabled(int id) const {
        const auto it = enabled.find(id);
        return it == enabled.end() || it->second;
    }

    struct Box {
        Text text;
        BoxIcon icon;
    };
    std::map<int, Text> texts;
    std::map<int, bool> enabled;
    std::map<int, bool> shown;
    std::map<int, bool> animating;
    std::map<int, bool> finished;
    int focused = 0;
    int firstTabSelections = 0;
    int viewRefreshes = 0;
    std::vector<Box> boxes;
    std::function<void()> onMessage;
    std::vector<Text> opened;
    Text existingFolder;
    std::vector<Text> queriedFolders;
    int settingsDialogs = 0;
    std::vector<std::pair<Text, Text>> reportDialogs;  // folder and suggested name
    Text reportPath;                                   // the dialog's answer
    int destroyed = 0;
    bool threadsStart = true;
    std::unique_ptr<ScanOptions> scanOptions;
    std::unique_ptr<GenerateJob> generateJob;
    std::vector<Text> log;
};

const std::vector<int> kScanBusyControls = {kIdAddress,   kIdDepth,    kIdDelay,
                                            kIdPageLimit, kIdTabs,     kIdGeneratePanel,
                                            kCmdNewScan,  kCmdSettings};

ScanFormValues Form(const Text& address) {
    return {address, 2, 2, 2};
}

PackageForm NamedForm(const Text& name) {
    PackageForm form;
    form.name = name;
    form.industry = u"Software";
    return form;
}

std::unique_ptr<ScanResult> ResultWithPages(int pageCount) {
    auto result = std::make_unique<ScanResult>();
    result->host = u"example.com";
    for (int i = 0; i < pageCount; ++i) {
        PageRecord page;
        page.url = u"https://example.com/" + NumberText(i);
        result->pages.push_back(page);
    }
    return result;
}

class CommandLogicTest : public testing::Test {
  protected:
    RecordingOps ops;
    CommandLogic logic{ops, u"/opt/bcnk"};

    void ScanToCompletion(std::unique_ptr<ScanResult> result) {
        logic.OnScanButton(Form(u"example.com"));
        ASSERT_TRUE(logic.Scanning());
        logic.OnScanDone(std::move(result));
    }
};

TEST_F(CommandLogicTest, ScanStartsWithTrimmedAddressAndLocksTheScanControls) {
    SettingsStore::userAgent = u"TestAgent/1";
    logic.OnScanButton({u"  example.com  ", 4, 0, 5});

    ASSERT_NE(ops.scanOptions, nullptr);
    EXPECT_EQ(ops.scanOptions->startUrl, u"example.com");
    EXPECT_EQ(ops.scanOptions->maxDepth, 5);
    EXPECT_EQ(ops.scanOptions->delayMs, 0);
    EXPECT_EQ(ops.scanOptions->maxPages, kNoPageLimit);
    EXPECT_EQ(ops.scanOptions->userAgent, u"TestAgent/1");
    EXPECT_EQ(ops.log, std::vector<Text>{u"Scan requested: url=example.com"});
    EXPECT_TRUE(logic.Scanning());
    EXPECT_EQ(ops.texts[kIdScan], u"Cancel");
    EXPECT_TRUE(ops.shown[kIdScanProgress]);
    EXPECT_TRUE(ops.animating[kIdScanProgress]);
    for (int id : kScanBusyControls) {
        EXPECT_FALSE(ops.IsEnabled(id)) << id;
    }
    EXPECT_TRUE(ops.IsEnabled(kIdScan));
    SettingsStore::userAgent = DefaultUserAgent();
}

TEST_F(CommandLogicTest, RefusedScansStartNothing) {
    struct Row {
        Text address;
        Text message;
        BoxIcon icon;
    };
    const Text invalid =
        u"That doesn't look like a valid website address.\n\nExample: https://example.com";
    const std::vector<Row> rows = {
        {u"   ", u"Enter a URL to scan.", BoxIcon::Information},
        {u"intranet", invalid, BoxIcon::Warning},
        {u"https://", invalid, BoxIcon::Warning},
        {u"ftp://example.com", u"Only http:// and https:// addresses can be scanned.",
         BoxIcon::Warning},
        {u"exa mple.com", invalid, BoxIcon::Warning},
        {u"my_site.com", invalid, BoxIcon::Warning},
    };
    for (const Row& row : rows) {
        RecordingOps fresh;
        CommandLogic local(fresh, u".");
        local.OnScanButton(Form(row.address));
        ASSERT_EQ(fresh.boxes.size(), 1u);
        EXPECT_EQ(fresh.boxes[0].text, row.message);
        EXPECT_EQ(fresh.boxes[0].icon, row.icon);
        EXPECT_FALSE(local.Scanning());
        EXPECT_EQ(fresh.scanOptions, nullptr);
        EXPECT_TRUE(fresh.log.empty());
        if (row.icon == BoxIcon::Warning) {
            EXPECT_EQ(fresh.focused, kIdAddress);
        }
    }
}

TEST(MakeScanOptions, ListIndicesMapToLimitsWithDefaults) {
    struct Row {
        ScanFormValues form;
        int depth, delay, pages;
    };
    const std::vector<Row> rows = {
        {{u"a.b", 0, 0, 0}, 1, 0, 100},     {{u"a.b", 2, 2, 2}, 3, 500, 500},
        {{u"a.b", 4, 4, 4}, 5, 2000, 2000}, {{u"a.b", 1, 3, 3}, 2, 1000, 1000},
        {{u"a.b", 3, 1, 1}, 4, 250, 250},   {{u"a.b", -1, -1, -1}, 3, 500, 500},
        {{u"a.b", 5, 5, 6}, 6, 500, 500},   {{u"a.b", 0, 0, 5}, 1, 0, kNoPageLimit},
        {{u"a.b", 19, 0, 0}, 20, 0, 100},   {{u"a.b", 20, 0, 0}, 3, 0, 100},
    };
    for (const Row& row : rows) {
        const ScanOptions options = MakeScanOptions(row.form, u"ua");
        EXPECT_EQ(options.maxDepth, row.depth);
        EXPECT_EQ(options.delayMs, row.delay);
        EXPECT_EQ(options.maxPages, row.pages);
        EXPECT_EQ(options.connections, row.delay == 0 ? 4 : 1);
    }
}

TEST(UserAgentFromField, TrimsAndFallsBackToTheBuiltInAgent) {
    EXPECT_EQ(UserAgentFromField(u"   MyBot/2.0   "), u"MyBot/2.0");
    EXPECT_EQ(UserAgentFromField(u" \t "), DefaultUserAgent());
    EXPECT_EQ(UserAgentFromField(u""), DefaultUserAgent());
}

TEST_F(CommandLogicTest, LocalAddressesScanWithoutTheirUserInformation) {
    const std::pair<Text, Text> rows[] = {
        {u"http://admin:hunter2@localhost:8080/", u"http://localhost:8080/"},
        {u"http://[::1]:8080/", u"http://[::1]:8080/"},
    };
    for (const auto& [typed, started] : rows) {
        RecordingOps fresh;
        CommandLogic local(fresh, u".");
        local.OnScanButton(Form(typed));
        ASSERT_NE(fresh.scanOptions, nullptr) << WideToUtf8(typed);
        EXPECT_EQ(fresh.scanOptions->startUrl, started);
        EXPECT_EQ(fresh.log, std::vector<Text>{u"Scan requested: url=" + started});
    }
}

TEST_F(CommandLogicTest, CancelOnlyRaisesTheFlagUntilTheScanReportsBack) {
    logic.OnScanButton(Form(u"example.com"));
    logic.OnScanButton(Form(u"other.example"));
    logic.OnScanButton(Form(u"other.example"));

    EXPECT_TRUE(logic.CancelFlag());
    EXPECT_TRUE(logic.Scanning());
    EXPECT_EQ(ops.texts[kIdScan], u"Cancel");
    EXPECT_EQ(ops.log, (std::vector<Text>{u"Scan requested: url=example.com",
                                          u"Scan cancel requested by user.",
                                          u"Scan cancel requested by user."}));

    logic.OnScanDone(ResultWithPages(2));
    EXPECT_FALSE(logic.Scanning());
    EXPECT_EQ(ops.texts[kIdScan], u"Scan");
    logic.OnScanButton(Form(u"example.com"));
    EXPECT_TRUE(logic.Scanning());
    EXPECT_FALSE(logic.CancelFlag());
}

TEST_F(CommandLogicTest, FinishedScanUnlocksAndFillsTheViews) {
    auto result = ResultWithPages(3);
    result->organizationName = u"Example Ltd";
    result->elapsedSeconds = 187;
    result->pageLimitReached = true;
    result->render.state = RenderState::NoBrowser;
    ops.texts[kIdDescription] = u"typed by the user";
    const int refreshesBefore = ops.viewRefreshes;
    ScanToCompletion(std::move(result));

    ASSERT_NE(logic.Current(), nullptr);
    EXPECT_EQ(logic.Current()->pages.size(), 3u);
    EXPECT_GT(ops.viewRefreshes, refreshesBefore + 1);
    EXPECT_EQ(ops.texts[kIdName], u"Example Ltd");
    EXPECT_EQ(ops.texts[kIdDescription], u"typed by the user");
    EXPECT_EQ(ops.texts[kIdStatusBar],
              u"  Domain: example.com     Pages: 3     Scan Time: 03:07     (page limit "
              u"reached - site may have more)     JavaScript not checked: no browser found");
    EXPECT_FALSE(ops.shown[kIdScanProgress]);
    EXPECT_FALSE(ops.animating[kIdScanProgress]);
    for (int id : kScanBusyControls) {
        EXPECT_TRUE(ops.IsEnabled(id)) << id;
    }
    EXPECT_TRUE(ops.boxes.empty());
}

TEST_F(CommandLogicTest, NewScanDropsTheOldResultBeforeStarting) {
    ScanToCompletion(ResultWithPages(1));
    logic.OnScanButton(Form(u"example.com"));
    EXPECT_EQ(logic.Current(), nullptr);
}

TEST_F(CommandLogicTest, ScanWithoutPagesWarnsUnlessClosing) {
    ScanToCompletion(ResultWithPages(0));
    ASSERT_EQ(ops.boxes.size(), 1u);
    EXPECT_EQ(ops.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(ops.boxes[0].text.rfind(u"No pages could be crawled.", 0), 0u);
    EXPECT_EQ(ops.destroyed, 0);

    RecordingOps closingOps;
    CommandLogic closingLogic(closingOps, u".");
    closingLogic.OnScanButton(Form(u"example.com"));
    closingLogic.OnCloseRequest();
    closingLogic.OnScanDone(ResultWithPages(0));
    EXPECT_TRUE(closingOps.boxes.empty());
    EXPECT_EQ(closingOps.destroyed, 1);
}

// A site that never answered has no result: the views stay empty, the report command off,
// and the reason stands in the status bar and the message. A robots.txt that blocks every
// page names the Settings check box that gets past it.
TEST_F(CommandLogicTest, UnreachableSiteAndBlockingRobotsTxtAreSaidPlainly) {
    auto unreachable = ResultWithPages(0);
    unreachable->requestedUrl = u"http://127.0.0.1:9/";
    unreachable->reachable = false;
    unreachable->unreachableReason = u"connection refused";
    ScanToCompletion(std::move(unreachable));
    const Text said = u"Could not reach http://127.0.0.1:9/: connection refused";
    ASSERT_EQ(ops.boxes.size(), 1u);
    EXPECT_EQ(ops.boxes[0].text, said);
    EXPECT_EQ(ops.texts[kIdStatusBar], u"  " + said);
    EXPECT_FALSE(ops.IsEnabled(kCmdSaveReport));

    auto blocked = ResultWithPages(0);
    blocked->robotsBlockAll = true;
    ScanToCompletion(std::move(blocked));
    ASSERT_EQ(ops.boxes.size(), 2u);
    EXPECT_EQ(ops.boxes[1].text,
              u"robots.txt blocks this crawl; to scan your own site anyway use Settings and "
              u"clear \"Respect robots.txt\".");
}

TEST_F(CommandLogicTest, CloseRequestedWhileTheNoPagesBoxIsOpenClosesAfterIt) {
    ops.onMessage = [this] { logic.OnCloseRequest(); };
    ScanToCompletion(ResultWithPages(0));
    EXPECT_EQ(ops.destroyed, 1);
}

TEST_F(CommandLogicTest, CloseDuringScanIsDeferredUntilTheWorkerReports) {
    logic.OnScanButton(Form(u"example.com"));
    logic.OnCloseRequest();

    EXPECT_EQ(ops.destroyed, 0);
    EXPECT_TRUE(logic.Closing());
    EXPECT_TRUE(logic.CancelFlag());
    EXPECT_EQ(ops.texts[kIdStatusBar], u"  Cancelling, please wait...");
    EXPECT_FALSE(ops.IsEnabled(kIdScan));
    EXPECT_FALSE(ops.IsEnabled(kIdGenerate));
    EXPECT_EQ(ops.log.back(), u"Close requested while a worker was running - cancelling.");

    logic.OnCloseRequest();  // a second close request changes nothing
    EXPECT_EQ(ops.log.size(), 2u);

    logic.OnScanDone(ResultWithPages(4));
    EXPECT_EQ(ops.destroyed, 1);
}

TEST_F(CommandLogicTest, IdleCloseDestroysAtOnce) {
    logic.OnCloseRequest();
    EXPECT_EQ(ops.destroyed, 1);
    EXPECT_TRUE(ops.log.empty());
}

TEST_F(CommandLogicTest, LostFinalMessagesStillEndTheBusyStateAndHonourClose) {
    // A scan whose result could not be posted.
    logic.OnScanButton(Form(u"example.com"));
    logic.OnCloseRequest();
    logic.OnScanDone(nullptr);
    EXPECT_FALSE(logic.Scanning());
    EXPECT_EQ(logic.Current(), nullptr);
    EXPECT_EQ(ops.texts[kIdStatusBar], u"Ready");
    EXPECT_EQ(ops.destroyed, 1);

    // A generation whose outcome could not be posted.
    RecordingOps genOps;
    CommandLogic gen(genOps, u".");
    gen.OnScanButton(Form(u"example.com"));
    gen.OnScanDone(ResultWithPages(1));
    gen.OnGenerateButton(NamedForm(u"Ann"));
    gen.OnPackageDone(nullptr);
    EXPECT_FALSE(gen.Generating());
    EXPECT_TRUE(genOps.IsEnabled(kIdGenerate));
    EXPECT_FALSE(genOps.animating[kIdGenerateProgress]);
    EXPECT_EQ(genOps.texts[kIdResult].rfind(u"Error: ", 0), 0u);
    ASSERT_EQ(genOps.boxes.size(), 1u);
    EXPECT_EQ(genOps.boxes[0].icon, BoxIcon::Error);
}

TEST_F(CommandLogicTest, WorkerThreadsThatCannotStartLeaveTheWindowIdle) {
    ops.threadsStart = false;
    logic.OnScanButton(Form(u"example.com"));
    EXPECT_FALSE(logic.Scanning());
    EXPECT_FALSE(logic.CancelFlag());
    EXPECT_EQ(ops.texts[kIdScan], u"Scan");
    EXPECT_FALSE(ops.shown[kIdScanProgress]);
    for (int id : kScanBusyControls) {
        EXPECT_TRUE(ops.IsEnabled(id)) << id;
    }
    EXPECT_EQ(ops.log.back(), u"Failed to start scan thread.");
    ASSERT_EQ(ops.boxes.size(), 1u);
    EXPECT_EQ(ops.boxes[0].text, u"Could not start the scan. Please try again.");

    ops.threadsStart = true;
    ScanToCompletion(ResultWithPages(1));
    ops.threadsStart = false;
    ops.boxes.clear();
    logic.OnGenerateButton(NamedForm(u"Ann"));
    EXPECT_FALSE(logic.Generating());
    EXPECT_TRUE(ops.IsEnabled(kIdGenerate));
    EXPECT_FALSE(ops.animating[kIdGenerateProgress]);
    EXPECT_EQ(ops.log.back(), u"Failed to start generate thread.");
    ASSERT_EQ(ops.boxes.size(), 1u);
    EXPECT_EQ(ops.boxes[0].text, u"Could not start package generation. Please try again.");
    EXPECT_EQ(ops.boxes[0].icon, BoxIcon::Error);
}

TEST_F(CommandLogicTest, GenerateIsRefusedUntilItCanRun) {
    logic.OnGenerateButton(NamedForm(u"Ann"));
    logic.OnScanButton(Form(u"example.com"));
    logic.OnGenerateButton(NamedForm(u"Ann"));
    logic.OnScanDone(ResultWithPages(1));
    logic.OnGenerateButton(NamedForm(u"   "));
    PackageForm badEmail = NamedForm(u"Ann");
    badEmail.email = u"ann at example.com";
    logic.OnGenerateButton(badEmail);
    PackageForm badSize = NamedForm(u"Ann");
    badSize.fullTextMaxKib = FullTextKibFromField(u"1 MiB");
    logic.OnGenerateButton(badSize);

    std::vector<Text> texts;
    for (const auto& box : ops.boxes) {
        texts.push_back(box.text);
        EXPECT_EQ(box.icon, BoxIcon::Information);
    }
    EXPECT_EQ(texts, (std::vector<Text>{u"Run a scan first.", u"Wait for the scan to finish first.",
                                        u"Enter your name or business name.",
                                        u"Enter the e-mail address as name@example.com, or "
                                        u"leave it empty.",
                                        FullTextSizeMessage()}));
    EXPECT_EQ(ops.generateJob, nullptr);
}

TEST_F(CommandLogicTest, GenerationWorksOnItsOwnCopyAndReportsTheFolder) {
    ScanToCompletion(ResultWithPages(2));
    PackageForm form = NamedForm(u"  Ann  ");
    form.founded = u" 2024 ";
    form.allowCitation = true;
    logic.OnGenerateButton(form);
    ASSERT_NE(ops.generateJob, nullptr);
    EXPECT_EQ(ops.generateJob->form.name, u"Ann");
    EXPECT_EQ(ops.generateJob->form.founded, u"2024");
    EXPECT_TRUE(ops.generateJob->form.allowCitation);
    EXPECT_FALSE(ops.generateJob->form.allowTraining);
    EXPECT_FALSE(ops.IsEnabled(kIdGenerate));
    EXPECT_FALSE(ops.shown[kIdAuditLink]);
    EXPECT_TRUE(ops.animating[kIdGenerateProgress]);

    // Neither a second press nor "New Scan" disturbs the running generation.
    logic.OnGenerateButton(form);
    logic.OnNewScan();
    ASSERT_NE(logic.Current(), nullptr);
    EXPECT_EQ(ops.generateJob->scan, *logic.Current());

    // Settings stay available during a generation; a scan does not.
    logic.OnSettings();
    EXPECT_EQ(ops.settingsDialogs, 1);
    logic.OnScanButton(Form(u"example.com"));
    EXPECT_EQ(ops.boxes.back().text, u"Please wait for package generation to finish.");

    auto outcome = std::make_unique<PackageOutcome>();
    outcome->ok = true;
    outcome->folderPath = u"/opt/bcnk/output/example.com";
    logic.OnPackageDone(std::move(outcome));
    EXPECT_FALSE(logic.Generating());
    EXPECT_TRUE(ops.IsEnabled(kIdGenerate));
    EXPECT_EQ(ops.texts[kIdResult], u"Package saved to: /opt/bcnk/output/example.com");
    EXPECT_TRUE(ops.shown[kIdAuditLink]);
    EXPECT_TRUE(ops.finished[kIdGenerateProgress]);

    logic.OnNewScan();
    logic.OnOpenFolder();
    EXPECT_EQ(ops.opened, std::vector<Text>{u"/opt/bcnk/output/example.com"});
    EXPECT_EQ(ops.texts[kIdResult], u"");
    EXPECT_FALSE(ops.shown[kIdAuditLink]);
    EXPECT_EQ(ops.texts[kIdStatusBar], u"Ready");
    EXPECT_EQ(ops.firstTabSelections, 1);
    EXPECT_EQ(ops.focused, kIdAddress);
}

TEST_F(CommandLogicTest, FailedGenerationDuringCloseShowsTheErrorThenCloses) {
    ScanToCompletion(ResultWithPages(1));
    logic.OnGenerateButton(NamedForm(u"Ann"));
    logic.OnCloseRequest();
    EXPECT_EQ(ops.destroyed, 0);

    std::vector<std::string> order;
    ops.onMessage = [&] { order.push_back(ops.destroyed ? "box after destroy" : "box"); };
    auto outcome = std::make_unique<PackageOutcome>();
    outcome->errorText = u"Could not create the output folder.";
    logic.OnPackageDone(std::move(outcome));
    EXPECT_EQ(order, std::vector<std::string>{"box"});
    EXPECT_EQ(ops.boxes.back().text, u"Could not create the output folder.");
    EXPECT_EQ(ops.texts[kIdResult], u"Error: Could not create the output folder.");
    EXPECT_FALSE(ops.finished[kIdGenerateProgress]);
    EXPECT_EQ(ops.destroyed, 1);
}

TEST_F(CommandLogicTest, FolderAndWebCommandsOpenTheirTargets) {
    logic.OnOpenFolder();  // nothing generated yet
    EXPECT_TRUE(ops.opened.empty());

    logic.OnOpenOutputFolder();  // no output folder yet: the program's own folder opens
    ASSERT_EQ(ops.queriedFolders.size(), 1u);
    const Text output = ops.queriedFolders[0];
    EXPECT_EQ(output.substr(0, 9), u"/opt/bcnk");
    EXPECT_EQ(output.substr(10), u"output");
    EXPECT_TRUE(output[9] == u'/' || output[9] == u'\\');
    ops.existingFolder = output;
    logic.OnOpenOutputFolder();
    logic.OnWebLink(kCmdVisitHome);
    logic.OnWebLink(kCmdUserGuide);
    logic.OnWebLink(kCmdCheckUpdates);
    logic.OnWebLink(kIdAuditLink);
    EXPECT_EQ(ops.opened, (std::vector<Text>{u"/opt/bcnk", output, kMakerHomePage, kMakerToolsPage,
                                             kMakerToolsPage, kSiteAuditProductPage}));
}

TEST(SaveReport, FollowsTheCurrentResultAndReportsWhereItWent) {
    test::TempDir dir;
    RecordingOps ops;
    CommandLogic logic(ops, dir.text());
    logic.OnSaveReport();  // no result yet
    EXPECT_TRUE(ops.reportDialogs.empty());

    logic.OnScanButton({u"example.com", 1, 0, 0});
    EXPECT_FALSE(ops.IsEnabled(kCmdSaveReport));
    logic.OnSaveReport();
    EXPECT_TRUE(ops.reportDialogs.empty());
    logic.OnScanDone(ResultWithPages(2));
    EXPECT_TRUE(ops.IsEnabled(kCmdSaveReport));

    logic.OnGenerateButton(NamedForm(u"Harbour Light Works"));
    auto outcome = std::make_unique<PackageOutcome>();
    outcome->ok = true;
    outcome->folderPath = dir.File(u"output/example.com");
    logic.OnPackageDone(std::move(outcome));

    // Cancelled dialog: nothing written, nothing said.
    logic.OnSaveReport();
    ASSERT_EQ(ops.reportDialogs.size(), 1u);
    EXPECT_EQ(ops.reportDialogs[0].first, dir.File(u"output"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "output"));
    EXPECT_EQ(ops.reportDialogs[0].second, u"example.com-report.html");
    EXPECT_TRUE(ops.boxes.empty());

    ops.reportPath = dir.File(u"output/example.com-report.html");
    logic.OnSaveReport();
    const std::string html = test::ReadFileBytes(std::filesystem::path(ops.reportPath));
    EXPECT_NE(html.find("https://example.com/1"), std::string::npos);
    EXPECT_NE(html.find("depth 2, pause 0 ms, page limit 100"), std::string::npos);
    EXPECT_NE(html.find("<dt>Name</dt><dd>Harbour Light Works</dd>"), std::string::npos);
    EXPECT_EQ(ops.texts[kIdStatusBar], u"  Report saved to: " + ops.reportPath);
    EXPECT_EQ(ops.log.back(), u"Report saved: " + ops.reportPath);
    EXPECT_TRUE(ops.boxes.empty());

    ops.reportPath = dir.File(u"missing/report.html");
    logic.OnSaveReport();
    ASSERT_EQ(ops.boxes.size(), 1u);
    EXPECT_EQ(ops.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(ops.boxes[0].text.rfind(u"The report could not be saved to\n" + ops.reportPath, 0),
              0u);
    EXPECT_EQ(ops.log.back().rfind(u"Report FAILED: " + ops.reportPath, 0), 0u);

    logic.OnNewScan();
    EXPECT_FALSE(ops.IsEnabled(kCmdSaveReport));
    logic.OnSaveReport();
    EXPECT_EQ(ops.reportDialogs.size(), 3u);
}

TEST_F(CommandLogicTest, NewScanAndSettingsWaitForAScan) {
    logic.OnScanButton(Form(u"example.com"));
    logic.OnNewScan();
    logic.OnSettings();
    EXPECT_EQ(ops.firstTabSelections, 0);
    EXPECT_EQ(ops.settingsDialogs, 0);
}

TEST_F(CommandLogicTest, ProgressLineShowsTextAndPageCount) {
    logic.OnScanProgress(3, std::make_unique<Text>(u"Crawling: https://example.com/a"));
    EXPECT_EQ(ops.texts[kIdStatusBar], u"  Crawling: https://example.com/a  (3 pages)");
    logic.OnScanProgress(0, nullptr);
    EXPECT_EQ(ops.texts[kIdStatusBar], u"    (0 pages)");
}

TEST(AboutText, ShowsVersionAndMakerHost) {
    EXPECT_EQ(MakerHostName(), u"talvenn.example");
    const Text about = AboutText();
    EXPECT_NE(about.find(u"v1 (Build 16)"), Text::npos);
    EXPECT_NE(about.find(u"talvenn.example"), Text::npos);
}

// A mailbox that keeps what it was given, or refuses everything like a full queue.
class RecordingMailbox : public Mailbox {
  public:
    bool PostScanProgress(int pageCount, std::unique_ptr<Text> text) override {
        progress.push_back({pageCount, text ? *text : Text(u"<none>")});
        return accept;
    }
    bool PostScanDone(std::unique_ptr<ScanResult> result) override {
        if (accept) {
            scanDone = std::move(result);
        }
        return accept;
    }
    bool PostPackageDone(std::unique_ptr<PackageOutcome> outcome) override {
        if (accept) {
            packageDone = std::move(outcome);
        }
        return accept;
    }
    bool accept = true;
    std::vector<std::pair<int, Text>> progress;
    std::unique_ptr<ScanResult> scanDone;
    std::unique_ptr<PackageOutcome> packageDone;
};

TEST(ScanWorker, HandsTheCrawlResultAndProgressToTheWindow) {
    RecordingMailbox mailbox;
    std::atomic<bool> cancel{true};
    auto options = std::make_unique<ScanOptions>();
    options->startUrl = u"example.com";
    RunScanWorker(
        std::move(options), cancel,
        [](const ScanOptions& seen, const std::atomic<bool>& flag, const CrawlProgress& progress) {
            progress(u"Crawling: " + seen.startUrl, 0);
            progress(u"Scan complete", 1);
            ScanResult result;
            result.host = seen.startUrl;
            result.pageLimitReached = flag;  // shows the worker passed the real flag
            return result;
        },
        mailbox);
    EXPECT_EQ(mailbox.progress, (std::vector<std::pair<int, Text>>{{0, u"Crawling: example.com"},
                                                                   {1, u"Scan complete"}}));
    ASSERT_NE(mailbox.scanDone, nullptr);
    EXPECT_EQ(mailbox.scanDone->host, u"example.com");
    EXPECT_TRUE(mailbox.scanDone->pageLimitReached);
}

TEST(GenerateWorker, PostsTheOutcomeOfTheWrittenPackage) {
    test::TempDir module;
    auto job = std::make_unique<GenerateJob>();
    job->scan.host = u"example.com";
    job->form.name = u"Ann";
    RecordingMailbox mailbox;
    RunGenerateWorker(std::move(job), module.text(), mailbox);
    ASSERT_NE(mailbox.packageDone, nullptr);
    EXPECT_TRUE(mailbox.packageDone->ok);
    EXPECT_EQ(std::filesystem::path(mailbox.packageDone->folderPath),
              module.path() / "output" / "example.com");
    EXPECT_TRUE(std::filesystem::is_regular_file(mailbox.packageDone->zipPath));
}

}  // namespace
}  // namespace bcnk
