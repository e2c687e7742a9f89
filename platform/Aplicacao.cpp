#include "Aplicacao.h"

#include "Numeros.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Thread.h"
#include "Ui.h"
#include "UiQt.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace plat {

namespace {

thread_local int t_reportando = 0;

constexpr const char* MarcaHost = "qm_objeto_do_host";

void EscreverErro(const std::string& texto) {
    const std::string utf8 = AnsiParaUtf8(texto) + "\n";
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

} // namespace

std::string TextoDaExcecao(std::exception_ptr e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "Ocorreu um erro não especificado";
    }
}

void ReportarExcecao(std::exception_ptr e) {
    const std::string texto = TextoDaExcecao(e);
    if (t_reportando > 0) {
        EscreverErro(TituloAplicacao() + ": " + texto);
        return;
    }
    ++t_reportando;
    try {
        Ui().CaixaMensagem(texto, TituloAplicacao(), BotoesMsg::OK, IconeMsg::Erro);
    } catch (...) {
        EscreverErro(TituloAplicacao() + ": " + texto);
        EscreverErro(TextoDaExcecao(std::current_exception()));
    }
    --t_reportando;
}

void MarcarObjetoDoHost(QObject* objeto) {
    if (objeto) objeto->setProperty(MarcaHost, true);
}

bool ObjetoDoHost(const QObject* objeto) {
    for (const QObject* o = objeto; o; o = o->parent()) {
        if (o->property(MarcaHost).toBool()) return true;
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) return false;
    }
    return false;
}

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt sets the locale from the environment; numbers must keep '.' as separator.
    FixarLocaleNumerico();
    InstalarServicosDaTela();
    // The stock dialogs (file dialogs, standard buttons) speak the program's language. Without
    // Qt's translation file they stay in English and the program runs all the same.
    auto* traducao = new QTranslator(this);
    if (traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(traducao);
    else
        delete traducao;
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento) {
    try {
        // A plug-in that handles events while a thread of its own calls the host: our
        // handlers read the model, so no such call is served on that thread meanwhile. The
        // plug-in's own handlers are not ours: one may wait for that thread.
        std::optional<ServicoHost> servico;
        if (EmChamadaExterna() && ObjetoDoHost(receptor)) servico.emplace();
        return QApplication::notify(receptor, evento);
    } catch (...) {
        ReportarExcecao(std::current_exception());
    }
    return false;
}

} // namespace plat
