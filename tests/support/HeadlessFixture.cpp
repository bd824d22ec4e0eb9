/*
 * Sets the engine's global state to known values around each scene test and gives the test a
 * running scene, screenshots and golden comparisons. SetUp() prepares directory, files, settings
 * and language before it creates the host, then configures the director. TearDown() destroys the
 * host first and removes the directory last.
 */
#include "HeadlessFixture.h"

#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

HeadlessTest::HeadlessTest(int pixelWidth, int pixelHeight) : width_(pixelWidth), height_(pixelHeight) {}

HeadlessTest::~HeadlessTest() = default;

void HeadlessTest::SetUp() {
    std::string tmpl = (fs::temp_directory_path() / "tw-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the mutable string. On failure writableDir_ stays
    // empty, which stops SetUp and makes TearDown skip the removal.
    if (mkdtemp(tmpl.data())) writableDir_ = tmpl + "/";
    ASSERT_FALSE(writableDir_.empty()) << "cannot make a temporary directory";
    tw::FileUtils& files = tw::FileUtils::instance();
    files.setWritablePath(writableDir_);
    files.setResourceRoot(TW_RES_DIR);
    // Plain files by default; game fixtures install the descrambler for the packaged resources.
    files.setDescrambler({});
    tw::SettingsStore::instance().reload();
    tw::device::setLanguageCode("en");

    host_ = std::make_unique<tw::HeadlessHost>(width_, height_);
    // A failed assertion leaves only this SetUp; a derived SetUp that called it carries on unless
    // it checks.
    ASSERT_TRUE(host_->ok());
    tw::Director* d = tw::Director::instance();
    d->setAnimationInterval(1.0 / 60.0);
    d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::Expand);
    d->setClearColor({0, 0, 0, 255});
}

void HeadlessTest::TearDown() {
    host_.reset(); // resets the director and the caches, uninstalls the backends
    tw::device::setLanguageCode("");
    tw::SettingsStore::instance().reload();
    if (!writableDir_.empty()) {
        std::error_code ec;
        fs::remove_all(writableDir_, ec);
    }
}

tw::Scene* HeadlessTest::scene() {
    tw::Director* d = tw::Director::instance();
    // A scene the test has already run is kept; an empty one is made only when none is running.
    if (!d->getRunningScene()) d->runWithScene(tw::Scene::create());
    return d->getRunningScene();
}

tw::Node* HeadlessTest::addToScene(tw::Node* node, int zOrder) {
    // A null node comes straight back, without a scene being created for it.
    if (node) scene()->addChild(node, zOrder);
    return node;
}

std::string HeadlessTest::screenshot(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string file = info ? std::string(info->test_suite_name()) + "." + info->name() : "screenshot";
    if (!name.empty()) file += "-" + name;
    // "Sizes/MapTest.Fits/0" becomes "Sizes_MapTest.Fits_0"; a slash left in would name a folder
    // that does not exist.
    for (char& c : file)
        if (c == '/') c = '_'; // parameterised test names
    fs::path dir = fs::path(TW_BUILD_DIR) / "screenshots";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string path = (dir / (file + ".png")).string();
    return host_->saveScreenshot(path) ? path : std::string();
}

void HeadlessTest::expectGolden(const std::string& golden, const std::string& name, int shrink,
                                goldenshot::Tolerance tolerance) {
    const std::string shown = screenshot(name);
    // Not fatal: the comparison below takes the frame from the host, not from the saved picture,
    // so it can still run.
    EXPECT_FALSE(shown.empty()) << "no screenshot for " << golden;
    tw::Image frame;
    ASSERT_TRUE(host_->lastFrame(frame));
    goldenshot::expectGolden(frame, fs::path(TW_TEST_DATA_DIR) / golden, shrink, shown, tolerance);
}
