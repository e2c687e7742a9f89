// The updater and viewer stand-ins report to the user in UTF-8 on the terminal (their texts
// are Windows-1252 in memory), and keep the file the tests read as the program holds it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "PastaTemporaria.h"

namespace {

struct Saida {
    int codigo = -1;
    std::string texto; // the bytes of standard output
};

Saida Rodar(const std::string& programa, const QStringList& argumentos, const std::string& registro) {
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert("QT_QPA_PLATFORM", "offscreen"); // no box to answer here
    amb.insert("QM_REGISTRO_STANDINS", QString::fromStdString(registro));
    p.setProcessEnvironment(amb);
    p.start(QString::fromStdString(std::string(QM_BIN_DIR) + "/" + programa), argumentos);
    Saida s;
    if (!p.waitForFinished(30000)) return s;
    s.codigo = p.exitCode();
    s.texto = p.readAllStandardOutput().toStdString();
    return s;
}

TEST(RelatosStandins, TerminalEmUtf8ArquivoComoOProgramaGuarda) {
    AplicacaoDeTeste();
    const std::string pasta = CriarPastaTemporaria("qm-relatos").string();
    const struct {
        const char* programa;
        QStringList argumentos;
        int codigo;
        const char* utf8; // expected on the terminal
        const char* ansi; // expected in the file
    } casos[] = {
        {"update",
         {"a"},
         0,
         "Nenhuma atualiza\xC3\xA7\xC3\xA3o dispon\xC3\xADvel.",
         "Nenhuma atualização disponível."},
        {"render",
         {QString::fromStdString(pasta + "/n\xC3\xA3o-existe.dat")},
         1,
         "n\xC3\xA3o foi poss\xC3\xADvel abrir",
         "não foi possível abrir"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        const std::string registro = pasta + "/" + c.programa + ".txt";
        const Saida s = Rodar(c.programa, c.argumentos, registro);
        EXPECT_EQ(s.codigo, c.codigo);
        EXPECT_NE(s.texto.find(c.utf8), std::string::npos) << s.texto;
        std::string arquivo;
        ASSERT_TRUE(plat::LerArquivoInteiro(registro, arquivo));
        EXPECT_NE(arquivo.find(c.ansi), std::string::npos) << arquivo;
    }
    std::filesystem::remove_all(pasta);
}

} // namespace
