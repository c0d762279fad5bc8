/*
 * Shows the promotion strip's web view and keeps it in step with a remote host. Start loads the
 * built-in page and posts the token to the configured host, at once and then on each timer tick.
 * Each reply is read into the global configuration and may resize the strip. The view is then
 * pointed at the redirect address if that is a web address.
 */
#include "shell/mainwindow/TAdviseStrip.h"

#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "TGlobal.h"
#include "gui/WindowServices.h"
#include "shell/mainwindow/TAdvisePage.h"
#include "shell/mainwindow/THttpPost.h"

TAdviseStrip::TAdviseStrip(QWidget* parent) : QWidget(parent) {
  setObjectName("palAdvise");
  setFixedHeight(kAdviseHeight);
  cwbAdvise = new QWebEngineView(this);
  cwbAdvise->setObjectName("cwbAdvise");
  cwbAdvise->setPage(new TAdvisePage(cwbAdvise));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(cwbAdvise);
  m_HostHandler.Install(cwbAdvise);
  tmrADTicker = new QTimer(this);
  tmrADTicker->setObjectName("tmrADTicker");
  tmrADTicker->setInterval(kAdviseInterval);
  connect(tmrADTicker, &QTimer::timeout, this, &TAdviseStrip::tmrADTickerTimer);
  m_AdvisePost = new THttpPost(this);
  connect(m_AdvisePost, &THttpPost::replied, this, &TAdviseStrip::AdviseReplied);
}

void TAdviseStrip::Start() {
  cwbAdvise->setUrl(QUrl("qrc:/HTML/MAINBAR"));
  // Asks at once instead of waiting a whole interval for the first tick.
  tmrADTickerTimer();
  tmrADTicker->start();
}

void TAdviseStrip::SetTicking(bool ticking) {
  if (ticking)
    tmrADTicker->start();
  else
    tmrADTicker->stop();
}

// The strip asks for its page only when a host is configured.
void TAdviseStrip::tmrADTickerTimer() {
  if (g.m_AdviseHost.empty()) return;
  m_AdvisePost->Post(g.m_AdviseHost, g.m_RemoteConfigPath, "tokenkey=" + g.m_AdviseToken);
}

void TAdviseStrip::AdviseReplied(const std::string& reply) {
  g.ReadRemoteConfig(reply);
  if (!g.m_SrvConfig.Loaded) return;
  const int height = g.m_SrvConfig.AdHeight;
  // Only heights from 30 to 90 apply, plus two pixels: 60 gives 62. Any other value keeps the
  // current height.
  if (height >= 30 && height <= 90) setFixedHeight(height + 2);
  // Queued, so the view is pointed at the new address from the event loop after this handler has
  // returned.
  QMetaObject::invokeMethod(this, &TAdviseStrip::OnAdviseReady, Qt::QueuedConnection);
}

// Only web addresses are shown in the strip.
void TAdviseStrip::OnAdviseReady() {
  const QUrl url(ToQ(g.m_SrvConfig.ServerRedirect1));
  if (TAdvisePage::IsWebAddress(url)) cwbAdvise->setUrl(url);
}
