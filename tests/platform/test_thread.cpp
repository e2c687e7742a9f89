// The worker thread and the calls it marshals onto the user-interface thread.
#include <gtest/gtest.h>

#include <QThread>

#include <stdexcept>
#include <vector>

#include "AplicacaoTeste.h"
#include "Thread.h"

// Runs a worker that hands 50 small jobs to the interface thread, waiting for each result, then
// checks where they ran, their order and how exceptions travel. Results are read only after
// Esperar returns.
TEST(Thread, ChamadasDoTrabalhadorRodamNaThreadDaInterfaceEmOrdem) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    QThread* const interface = QCoreApplication::instance()->thread();
    std::vector<int> ordem;
    bool semprenaInterface = true;
    bool erroChegou = false;
    // The body captures t by reference before t is fully constructed, so it must not run until
    // Iniciar.
    plat::ThreadTrabalho t([&] {
        EXPECT_FALSE(plat::NaThreadInterface());
        for (int i = 0; i < 50 && !t.TerminoSolicitado(); ++i) {
            const int dobro = plat::ExecutarNaThreadInterface([&] {
                semprenaInterface = semprenaInterface && QThread::currentThread() == interface;
                // No lock is needed: the worker waits for each returned value before continuing.
                ordem.push_back(i);
                return 2 * i;
            });
            EXPECT_EQ(dobro, 2 * i);
        }
        // An exception of the marshalled work comes back to the worker.
        try {
            plat::ExecutarNaThreadInterface([] { throw std::runtime_error("na interface"); });
        } catch (const std::runtime_error&) {
            erroChegou = true;
        }
        throw std::logic_error("fim");
    });
    EXPECT_TRUE(plat::NaThreadInterface());
    t.Iniciar();
    // This wait occupies the interface thread, so it must keep serving the marshalled calls or
    // both threads would block forever.
    t.Esperar();
    EXPECT_TRUE(t.Terminado());
    EXPECT_TRUE(semprenaInterface);
    ASSERT_EQ(ordem.size(), 50u);
    EXPECT_EQ(ordem.back(), 49);
    EXPECT_TRUE(erroChegou);
    // Holds the logic_error that ended the body; the earlier runtime_error was already caught
    // inside it.
    ASSERT_NE(t.Erro(), nullptr);
    EXPECT_THROW(std::rethrow_exception(t.Erro()), std::logic_error);
}
