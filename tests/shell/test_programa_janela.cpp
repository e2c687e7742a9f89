// The real program in a real window under Xvfb, with the sample drawn.
#include "ProgramaTeste.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "GrelhaDupla.h"
#include "Ini.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_unidades.h"
#include "WinMain.h"

namespace {

// ---------------------------------------------------------------------------------------------
// A real window under Xvfb

class ProcessoFilho {
public:
    ~ProcessoFilho() {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished();
            }
        }
    }
    QProcess p;
};

std::string Executar(const QString& programa, const QStringList& args, const QProcessEnvironment& amb) {
    QProcess p;
    p.setProcessEnvironment(amb);
    p.start(programa, args);
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}

TEST_F(ProgramaTeste, RealWindowUnderXvfbDrawsTheSample) {
    ProcessoFilho xvfb;
    xvfb.p.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.p.waitForStarted(10000)) << "Xvfb is missing: run scripts/install-deps";
    std::string numero;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (numero.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limite) {
        xvfb.p.waitForReadyRead(500);
        numero += xvfb.p.readAllStandardOutput().toStdString();
    }
    ASSERT_NE(numero.find('\n'), std::string::npos) << "Xvfb gave no display";
    const QString tela = ":" + QString::fromStdString(numero.substr(0, numero.find('\n')));

    QProcessEnvironment amb = Ambiente();
    amb.insert("DISPLAY", tela);
    amb.insert("QT_QPA_PLATFORM", "xcb");
    ProcessoFilho programa;
    programa.p.setProcessEnvironment(amb);
    programa.p.setWorkingDirectory(QString::fromStdString(raiz));
    programa.p.start(QString::fromStdString(Programa), {QString::fromStdString(projeto)});
    ASSERT_TRUE(programa.p.waitForStarted(10000));

    // The splash stays 4 s; then the main window bears the project's name.
    std::string janela;
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const QRegularExpression linha(R"((0x[0-9a-f]+) "Quelmar 3D :: [^"]*portico\.bw3")");
    while (janela.empty() && std::chrono::steady_clock::now() < fim) {
        QThread::msleep(500);
        const std::string arvore = Executar("xwininfo", {"-root", "-tree"}, amb);
        const QRegularExpressionMatch m = linha.match(QString::fromStdString(arvore));
        if (m.hasMatch()) janela = m.captured(1).toStdString();
        ASSERT_EQ(programa.p.state(), QProcess::Running) << programa.p.readAllStandardError().toStdString();
    }
    ASSERT_FALSE(janela.empty()) << "no main window appeared";

    // The project is open (its name is in the title): the progress window of the reading is
    // closed, no window of it left on the screen. The title was set after the reading, so the
    // server has it already.
    EXPECT_EQ(Executar("xwininfo", {"-root", "-tree"}, amb).find("\"Abrindo arquivo...\""), std::string::npos)
        << "the progress window of the reading is still there";
    // The first idle passes paint the scene, as soon as the machine lets them: the window is
    // captured until its drawing area, in the middle, holds the frame (many pixels that differ
    // from its background).
    const std::string imagem = raiz + "/quelmar3d-xvfb.png";
    const auto desenhados = [&]() -> int {
        QProcess captura;
        captura.setProcessEnvironment(amb);
        captura.start(QString::fromStdString(std::string(QM_BIN_DIR) + "/../tests/captura_janela"),
                      {QString::fromStdString(janela), QString::fromStdString(imagem)});
        if (!captura.waitForFinished(60000) || captura.exitCode() != 0) {
            ADD_FAILURE() << "no capture: " << captura.readAllStandardError().toStdString();
            return -1;
        }
        const QImage foto(QString::fromStdString(imagem));
        if (foto.isNull() || foto.width() < 600 || foto.height() < 400) {
            ADD_FAILURE() << "the capture is not the window: " << foto.width() << " x " << foto.height();
            return -1;
        }
        const QRect area(foto.width() / 4, foto.height() / 5, foto.width() / 2, foto.height() * 3 / 5);
        std::map<QRgb, int> cores;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++cores[foto.pixel(x, y)];
        int fundo = 0;
        for (const auto& [cor, n] : cores)
            fundo = std::max(fundo, n);
        return area.width() * area.height() - fundo;
    };
    int tinta = desenhados();
    for (const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         tinta >= 0 && tinta <= 500 && std::chrono::steady_clock::now() < prazo; tinta = desenhados()) {
        ASSERT_EQ(programa.p.state(), QProcess::Running) << programa.p.readAllStandardError().toStdString();
        QThread::msleep(250);
    }
    EXPECT_GT(tinta, 500) << "the drawing area is blank; see " << imagem;

    // The update check of the start-up found nothing and said nothing: no box over the window.
    // Asked from the menu (mode 0), the updater shows its box on the screen.
    const auto caixaAtualizador = [&amb] {
        return Executar("xwininfo", {"-root", "-tree"}, amb).find("\"Atualizador\"") != std::string::npos;
    };
    EXPECT_FALSE(caixaAtualizador());
    const QString atualizador = QString::fromStdString(std::string(QM_BIN_DIR) + "/update");
    const auto argumentos = [](const char* modo) {
        return QStringList{"u/update.exe", "u/info.dat", "Quelmar3D.exe", "4", "0", "0", "0", modo, "Quelmar3D.exe"};
    };
    QProcess inicio;
    inicio.setProcessEnvironment(amb);
    inicio.start(atualizador, argumentos("1"));
    ASSERT_TRUE(inicio.waitForFinished(30000)) << "the start-up check waits for an answer";
    EXPECT_EQ(inicio.exitCode(), 0);
    ProcessoFilho menu;
    menu.p.setProcessEnvironment(amb);
    menu.p.start(atualizador, argumentos("0"));
    bool caixa = false;
    for (const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !caixa && std::chrono::steady_clock::now() < prazo;) {
        QThread::msleep(250);
        caixa = caixaAtualizador();
    }
    EXPECT_TRUE(caixa) << "no box from the updater asked from the menu";
}

} // namespace
