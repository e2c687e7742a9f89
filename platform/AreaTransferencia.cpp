/*
 * Hands out the clipboard service in force: the one last installed or, while there is none, a
 * desktop one created at first use. The scripted service keeps its text and a log of the texts set
 * under one mutex.
 */
#include "AreaTransferencia.h"

#include <QClipboard>
#include <QGuiApplication>

#include <atomic>

#include "Texto.h"

namespace plat {

namespace {

std::atomic<ServicoAreaTransferencia*> g_atual{nullptr};

QClipboard* AreaDoDesktop() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

std::string AreaTransferenciaQt::Texto() {
    QClipboard* area = AreaDoDesktop();
    return area ? QStringParaAnsi(area->text()) : std::string();
}

void AreaTransferenciaQt::DefinirTexto(std::string_view texto) {
    QClipboard* area = AreaDoDesktop();
    if (!area) return;
    area->clear();
    if (!texto.empty()) area->setText(AnsiParaQString(texto));
}

std::string AreaTransferenciaRoteiro::Texto() {
    std::lock_guard<std::mutex> trava(mutex_);
    return texto_;
}

void AreaTransferenciaRoteiro::DefinirTexto(std::string_view texto) {
    std::lock_guard<std::mutex> trava(mutex_);
    texto_ = std::string(texto);
    // Empty and repeated texts are logged too, so the list shows each call in order.
    definidos_.push_back(texto_);
}

std::vector<std::string> AreaTransferenciaRoteiro::Definidos() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return definidos_;
}

ServicoAreaTransferencia& AreaTransferencia() {
    if (ServicoAreaTransferencia* s = g_atual.load()) return *s;
    static AreaTransferenciaQt qt;
    return qt;
}

// The pointer is kept, not owned: the service must outlive its use here, and nullptr brings the
// desktop clipboard back.
void DefinirAreaTransferencia(ServicoAreaTransferencia* servico) {
    g_atual.store(servico);
}

} // namespace plat
