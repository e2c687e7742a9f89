#pragma once
// Fixture of the main-window tests: a hidden main window with its view and model, in a
// program folder, work folder and scripted user interface of the test's own.
#include "PastaTemporaria.h"
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../platform/AplicacaoTeste.h"
#include "FilaEntrada.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_Main3D.h"
#include "UiRoteiro.h"

class JanelaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoDeTeste();
        raiz = CriarPastaTemporaria("qm-shell").string();
        programa = raiz + "/programa/";
        std::filesystem::create_directories(programa);
        plat::DefinirPastaPrograma(programa);
        plat::DefinirPastaTrabalho(raiz + "/trabalho");
        plat::DefinirUi(&ui);
        janela = std::make_unique<TFrm_Main>(false);
    }
    void TearDown() override {
        plat::Entradas().DefinirFuncaoSeca(nullptr);
        janela.reset();
        TFrm_Main::SairSemProjeto();
        plat::DefinirUi(nullptr);
        plat::DefinirPastaTrabalho("");
        plat::DefinirPastaPrograma("");
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }

    CGfx3D& V() { return *janela->Gfx3D; }
    // A new project in the test's folder; the texts shown on the way are forgotten.
    void AbrirNovoProjeto() {
        ui.ResponderArquivo(projetoQualquer());
        ASSERT_EQ(janela->ExecutarComando("open_new"), 1);
        ui.LimparMostrados();
    }
    // From now on a command that waits for an answer is cancelled, as the user would with Esc.
    static void CancelarEsperasComEsc() {
        plat::Entradas().DefinirFuncaoSeca([](plat::FilaEntrada& fila) {
            plat::Entrada esc;
            esc.Tipo = plat::TipoEntrada::Esc;
            fila.Adicionar(esc);
        });
    }
    // A project name that does not exist yet, in the test's folder.
    std::string projetoQualquer() const { return raiz + "/novo.bw3"; }
    CModelo& M() { return *janela->Gfx3D->Modelo; }

    // A line typed in the command line and ended with the key (' ' or '\r').
    void Digitar(const std::string& linha, char tecla = '\r') {
        janela->Edi_Console->setText(plat::AnsiParaQString(linha));
        janela->Edi_ConsoleKeyPress(tecla);
    }
    std::vector<std::string> Linhas() const {
        std::vector<std::string> linhas;
        const QTextDocument* doc = janela->Mem_Text->document();
        if (doc->isEmpty()) return linhas;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            linhas.push_back(plat::QStringParaAnsi(b.text()));
        return linhas;
    }
    bool Escreveu(const std::string& linha) const {
        for (const std::string& l : Linhas())
            if (l == linha) return true;
        return false;
    }
    // The texts the user interface showed, of one kind.
    std::vector<std::string> Mostrados(plat::TipoTexto tipo) const {
        std::vector<std::string> r;
        for (const auto& t : ui.Mostrados())
            if (t.tipo == tipo) r.push_back(t.tipo == plat::TipoTexto::Mensagem ? t.texto : t.titulo);
        return r;
    }

    std::string raiz;
    std::string programa;
    plat::UiRoteiro ui;
    std::unique_ptr<TFrm_Main> janela;
};
