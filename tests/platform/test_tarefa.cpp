// The worker thread: its synchronised calls run on the user-interface thread, waiting for it
// keeps them served, and the end event comes on the user-interface thread however the body ends.
#include "AplicacaoTeste.h"
#include "Tarefa.h"

#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Tarefa, ChamadasSincronizadasNaThreadDaInterface) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    QThread* principal = QCoreApplication::instance()->thread();
    std::vector<bool> naPrincipal;
    bool corpoNaPrincipal = true;
    bool fim = false;
    QThread* threadDoFim = nullptr;
    plat::Tarefa t([&](plat::Tarefa& self) {
        corpoNaPrincipal = QThread::currentThread() == principal;
        for (int i = 0; i < 20 && !self.TerminoPedido(); ++i)
            self.Sincronizar([&] { naPrincipal.push_back(QThread::currentThread() == principal); });
    });
    t.AoTerminar([&] {
        fim = true;
        threadDoFim = QThread::currentThread();
    });
    t.Iniciar();
    t.Esperar();
    EXPECT_FALSE(corpoNaPrincipal);
    EXPECT_EQ(naPrincipal, std::vector<bool>(20, true));
    EXPECT_TRUE(t.Terminou());
    EXPECT_TRUE(fim);
    EXPECT_EQ(threadDoFim, principal);
}

TEST(Tarefa, ExcecaoNoCorpoTerminaAThreadComEventoDeFim) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    bool fim = false;
    plat::Tarefa t([](plat::Tarefa&) { throw std::runtime_error("x"); });
    t.AoTerminar([&] { fim = true; });
    t.Iniciar();
    t.Esperar();
    EXPECT_TRUE(fim);
}

TEST(Tarefa, PedidoDeTerminoEDestruicaoEsperamOCorpo) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    int voltas = 0;
    {
        plat::Tarefa t([&](plat::Tarefa& self) {
            while (!self.TerminoPedido()) {
                self.Sincronizar([&] { ++voltas; });
                if (voltas == 3) self.PedirTermino();
            }
        });
        t.Iniciar();
    } // the destructor serves the calls until the body ends
    EXPECT_EQ(voltas, 3);
}
