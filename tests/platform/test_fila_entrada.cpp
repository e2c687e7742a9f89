// The input pump: one input per wait turn, type-ahead kept in order, window events only
// when nothing is queued, and the dry hook of scripted runs.
#include <gtest/gtest.h>

#include <QMetaObject>

#include <stdexcept>
#include <string>
#include <vector>

#include "AplicacaoTeste.h"
#include "FilaEntrada.h"

namespace {

plat::Entrada Texto(const char* t) {
    return plat::Entrada::ComandoTexto(t);
}

} // namespace

// A processor that behaves like the interpreter: "ASK" waits, turn by turn, for the next
// input as its answer.
class FilaEntradaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        fila.DefinirProcessador([this](const plat::Entrada& e) {
            if (e.Texto == "ASK") {
                ++esperando;
                resposta.clear();
                while (resposta.empty())
                    fila.ProcessarUma();
                --esperando;
                log.push_back("ASK=" + resposta);
            } else if (esperando > 0 && resposta.empty()) {
                resposta = e.Texto;
            } else {
                log.push_back(e.Texto);
            }
        });
    }

    plat::FilaEntrada fila;
    std::vector<std::string> log;
    std::string resposta;
    int esperando = 0;
};

TEST_F(FilaEntradaTeste, CadaEsperaTomaUmaEntradaEMantemAsDigitadasAntes) {
    // Everything typed ahead reaches its own prompt, in order; nothing is swallowed.
    for (const char* t : {"ASK", "1", "ASK", "2", "fim"})
        fila.Adicionar(Texto(t));
    fila.Esvaziar();
    EXPECT_EQ(log, (std::vector<std::string>{"ASK=1", "ASK=2", "fim"}));
    EXPECT_TRUE(fila.Vazia());
    EXPECT_FALSE(fila.Ocupada());
}

TEST_F(FilaEntradaTeste, EnviarSoEsvaziaForaDeUmTurno) {
    fila.DefinirProcessador([this](const plat::Entrada& e) {
        log.push_back(e.Texto);
        // Sent while an input is handled: it waits its turn instead of running inside this one.
        if (e.Texto == "a") fila.Enviar(Texto("c"));
        log.push_back("/" + e.Texto);
    });
    fila.Adicionar(Texto("a"));
    fila.Adicionar(Texto("b"));
    EXPECT_TRUE(log.empty());
    fila.Enviar(Texto("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "/a", "b", "/b", "x", "/x", "c", "/c"}));
}

TEST_F(FilaEntradaTeste, FilaSecaChamaAFuncaoEUmaExcecaoEsvaziaAFila) {
    int secas = 0;
    fila.DefinirFuncaoSeca([&](plat::FilaEntrada& f) {
        ++secas;
        f.Adicionar(Texto("cancelado"));
    });
    fila.Adicionar(Texto("ASK"));
    fila.Esvaziar();
    EXPECT_EQ(secas, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"ASK=cancelado"}));

    fila.DefinirProcessador([](const plat::Entrada& e) {
        if (e.Texto == "falha") throw std::runtime_error("falhou");
    });
    for (const char* t : {"falha", "depois", "mais"})
        fila.Adicionar(Texto(t));
    EXPECT_THROW(fila.Esvaziar(), std::runtime_error);
    // What was typed after a failed command does not run as commands later.
    EXPECT_TRUE(fila.Vazia());
    EXPECT_FALSE(fila.Ocupada());
}

TEST_F(FilaEntradaTeste, SemNadaNaFilaOSistemaDeJanelasEntregaOsEventos) {
    plat::Aplicacao* app = AplicacaoDeTeste();
    ASSERT_NE(app, nullptr);
    // A window event (here a queued call) that sends an input while the prompt waits.
    QMetaObject::invokeMethod(
        app, [this] { fila.Enviar(Texto("7")); }, Qt::QueuedConnection);
    fila.Adicionar(Texto("ASK"));
    fila.Esvaziar();
    EXPECT_EQ(log, (std::vector<std::string>{"ASK=7"}));
}

TEST(FilaEntrada, SemLacoDeEventosNemRoteiroEsperarEErro) {
    if (QCoreApplication::instance()) GTEST_SKIP() << "an application object exists in this process";
    plat::FilaEntrada fila;
    EXPECT_THROW(fila.ProcessarUma(), std::logic_error);
}
