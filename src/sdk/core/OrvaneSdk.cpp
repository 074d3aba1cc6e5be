/*
 * Brings the SDK's static services up in two stages and takes them down again. The options built
 * from the settings feed the first stage, which sets the data folder and device information; the
 * second starts the services that need a scene. Shutdown first quiets the senders and workers,
 * then resets the shared state they use, so a later start must go through both stages again.
 */
#include "sdk/core/OrvaneSdk.h"

#include "engine/core/Settings.h"
#include "sdk/config/FConfigRepo.h"
#include "sdk/config/OrvaneConfig.h"
#include "sdk/core/FAction.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FFile.h"
#include "sdk/core/FGameObj.h"
#include "sdk/core/FThreadPool.h"
#include "sdk/core/FThreadService.h"
#include "sdk/core/FTime.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/OrvaneAdvertisingId.h"
#include "sdk/core/OrvaneMain.h"
#include "sdk/log/AnalyticConfigs.h"
#include "sdk/log/BannerLogStatistic.h"
#include "sdk/log/FActionLog.h"
#include "sdk/log/FPlayerInfoRepo.h"
#include "sdk/log/LogSendService.h"
#include "sdk/log/PlayTimeCheckService.h"
#include "sdk/log/RetentionCheckService.h"

namespace Orvane {

OrvaneStartOptions OrvaneSdk::OptionsFromSettings(const std::string& dataFolder,
                                                  engine::ScreenSize screen, float dpi) {
    // One settings object is held for all three reads, so the values come from the same snapshot.
    const auto s = engine::Settings::Current();
    OrvaneStartOptions o;
    o.persistentDataPath = dataFolder;
    o.app.packageName = s->GetString("sdk.packageName", "tovalinapp");
    o.app.productName = s->GetString("sdk.gameName", "Boltwood");
    o.app.version = s->GetString("sdk.appVersion", "1.0.0");
    o.app.screenWidth = screen.width;
    o.app.screenHeight = screen.height;
    o.app.screenDpi = dpi;
    return o;
}

void OrvaneSdk::BeforeSplash(const OrvaneStartOptions& options) {
    FFile::OnStart(options.persistentDataPath);
    FDeviceInfoRepo::Init(options.app, MachineInfo::Read());
}

void OrvaneSdk::AfterFirstScene() {
    FGameObj::Instance();
    FThreadService::Init();
    FAction::InitFAction();
    FPlayerInfoRepo::OnStart();
    PlayTimeCheckService::Start();
    RetentionCheckService::Run();
    // The remote switches are read here, before the automatic action records are hooked up.
    AnalyticConfigs::Hook();
    FActionLog::HookGameEvents();
}

void OrvaneSdk::Shutdown(std::chrono::milliseconds wait) {
    if (LogSendService::Exists()) LogSendService::Instance().CancelSchedule();
    // Queued actions are dropped rather than waited for; the wait below is for work already with
    // the workers.
    FAction::ActionQueue().Clear();
    // A peer that accepts and never answers would otherwise hold a send for its whole time-out.
    if (!FThreadPool::WaitIdle(wait)) HttpRequest::AbortAll();
    // Has five seconds of its own on top of `wait`, which leaves aborted sends time to return. It
    // comes before the resets so that workers do not use state while it is being cleared.
    FThreadPool::Shutdown(std::chrono::seconds(5));
    LogSendService::Reset();
    BannerLogStatistic::Reset();
    FGameObj::Reset();
    OrvaneMain::Reset();
    OrvaneConfig::Reset();
    FConfigRepo::Reset();
    AnalyticConfigs::Reset();
    FActionLog::Reset();
    PlayTimeCheckService::Reset();
    FPlayerInfoRepo::Reset();
    OrvaneAdvertisingId::Reset();
    FThreadService::Reset();
    FDeviceInfoRepo::Reset();
    FDataPool::Reset();
    FTime::Reset();
    // The empty path leaves no data folder set until the next BeforeSplash.
    FFile::OnStart({});
}

} // namespace Orvane
