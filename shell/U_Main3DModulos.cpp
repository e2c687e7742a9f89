// The main window's ways out to programs and libraries that are not the editor's: the
// "Módulos" menu (sibling plug-ins, the viewer, the wind-load module), the SDNF export, the
// purlin plug-in in "Exibir", the updater items and the manual.
#include "U_Main3D.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include <cstring>
#include <memory>

#include "Arquivos.h"
#include "Ini.h"
#include "S_DadosRedad.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"
#include "Ui.h"
#include "WinMain.h"

namespace {

constexpr const char* BibliotecaZefira = "zefira\\zefira.dll";
constexpr const char* ArquivoManual = "Ajuda/Manual Quelmar3D.pdf";

// The wind-load module's entry: the caller's record; nonzero when the wizard ended with OK.
using FuncaoZefira = std::int32_t (*)(S_DadosRedad* dados);

void CopiarTexto(char* campo, std::size_t tamanho, const std::string& texto) {
    std::memset(campo, 0, tamanho);
    std::memcpy(campo, texto.data(), std::min(texto.size(), tamanho - 1));
}

} // namespace

void TFrm_Main::CriarMenuModulos(QMenu* arquivo, QMenu* exibir, QMenu* ajuda) {
    const auto item = [this](QMenu* menu, const char* nome, const char* texto, void (TFrm_Main::*acao)()) {
        QAction* a = menu->addAction(plat::AnsiParaQString(texto));
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, [this, acao] { EmSuaVez([this, acao] { (this->*acao)(); }); });
        return a;
    };
    auto* modulos = new QMenu(plat::AnsiParaQString("Módulos"), this);
    modulos->setObjectName("Mdulos1");
    menuBar()->insertMenu(ajuda->menuAction(), modulos);
    item(modulos, "BWPrdios1", "Prédios", &TFrm_Main::BWPrdios1Click);
    item(modulos, "Gerao3D1", "Geração 3D", &TFrm_Main::Gerao3D1Click);
    item(modulos, "Render1", "Render 3D", &TFrm_Main::Render1Click);
    item(modulos, "Zefira1", "Zefira", &TFrm_Main::Zefira1Click);
    item(modulos, "CombinaesFavoritas1", "Combinações Favoritas", &TFrm_Main::CombinaesFavoritas1Click);

    exibir->addSeparator();
    item(exibir, "Ostrandel1", "Ostrandel", &TFrm_Main::Ostrandel1Click);

    // SDNF goes beside the DXF export in the file menu's "Exportar" submenu.
    QMenu* exportar = arquivo->findChild<QMenu*>(QStringLiteral("mnu_Exportar"));
    if (!exportar) exportar = arquivo;
    item(exportar, "SDNF1", "SDNF", &TFrm_Main::SDNF1Click);

    QAction* verificar = item(ajuda, "Verificaratualizao1", "Verificar atualização", &TFrm_Main::Verificaratualizao1Click);
    ajuda->insertAction(mn_veratuin, verificar);
    // A checkable action turns its own tick before it reports the click; the click's handler
    // turns it, so the action's turn is undone first.
    connect(mn_veratuin, &QAction::triggered, this, [this](bool marcado) {
        mn_veratuin->setChecked(!marcado);
        EmSuaVez([this] { mn_veratuinClick(); });
    });
}

// ---------------------------------------------------------------------------------------------
// Plug-ins and the viewer

void TFrm_Main::AbrirPaginaGeometria() {
    MudarPagina(CGfx3D::PaginaGeometria);
    if (Gfx3D) Gfx3D->Redesenhar();
}

void TFrm_Main::BWPrdios1Click() {
    AbrirPaginaGeometria();
    ExecutarComando("PLUGIN$Tolvek.DLL");
    if (Gfx3D) Gfx3D->Redesenhar();
}

void TFrm_Main::Gerao3D1Click() {
    AbrirPaginaGeometria();
    ExecutarComando("PLUGIN$ORBISTEL.DLL");
    if (Gfx3D) Gfx3D->Redesenhar();
}

void TFrm_Main::Render1Click() {
    ExecutarComando("V3D");
}

void TFrm_Main::CombinaesFavoritas1Click() {
    ExecutarComando("PLUGIN$pradelim.DLL");
}

void TFrm_Main::Ostrandel1Click() {
    ExecutarComando("PLUGIN$Ostrandel\\Ostrandel.dll$-2");
}

void TFrm_Main::SDNF1Click() {
    // The export must leave the project's path and the recent files as they were.
    const int tag = Tag;
    Tag = -1;
    const std::string projeto = Gfx3D ? Gfx3D->Modelo->NomeArquivo : std::string();
    ExecutarComando("PLUGIN$MELVADOR.DLL");
    if (Gfx3D) Gfx3D->Modelo->NomeArquivo = projeto;
    Tag = tag;
}

// ---------------------------------------------------------------------------------------------
// Wind-load module

void TFrm_Main::Zefira1Click() {
    if (!Gfx3D) return;
    auto dados = std::make_unique<S_DadosRedad>();
    std::memset(dados.get(), 0, sizeof(S_DadosRedad));
    dados->TipoEdificacao = -1;

    plat::Biblioteca biblioteca;
    if (!biblioteca.Carregar(BibliotecaZefira)) {
        plat::Ui().CaixaMensagem("Módulo de Redad não encontrado.\n" + plat::PastaPrograma() + "zefira/zefira.so", "",
                                 plat::BotoesMsg::OK, plat::IconeMsg::Erro);
        return;
    }
    auto zefira = reinterpret_cast<FuncaoZefira>(biblioteca.Simbolo("Zefira"));
    if (!zefira) {
        plat::Ui().CaixaMensagem("ERRO: Módulo de Redad inválido.\nZefira()", "", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
        return;
    }
    const std::string forca = UnidadeParaTexto(UnidadeForcaAtual);
    CopiarTexto(dados->TextoUnidadeForca, sizeof dados->TextoUnidadeForca, forca);
    CopiarTexto(dados->TextoUnidadeComprimento, sizeof dados->TextoUnidadeComprimento, "m");

    std::int32_t ok = 0;
    try {
        ok = zefira(dados.get());
    } catch (...) {
        ok = 0; // the library catches its own; nothing of a failed call may reach the model
    }
    if (ok) {
        // The confirmed pressure is a change of the model: one undo step, and closing asks to save.
        Gfx3D->SalvarDesfazer();
        Gfx3D->Modelo->PressaoDinamica =
            static_cast<double>(ConverterUnidadesSemN("kn", "m2", forca, "m2", dados->PressaoDinamica));
        Gfx3D->EnviarMensagemGfx("UPDATE_IHM", nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Updater and manual

void TFrm_Main::Verificaratualizao1Click() {
    VerificarAtualizacaoPrograma(0);
}

void TFrm_Main::mn_veratuinClick() {
    mn_veratuin->setChecked(!mn_veratuin->isChecked());
    plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
    if (const std::string intocavel = CGfx3D::ConfiguracaoIntocavel(ini); !intocavel.empty())
        EscreverMensagem(intocavel);
    else if (!ini.GravarInteiro("Update", "ProcurarUpdateIniciar", mn_veratuin->isChecked() ? 1 : 0))
        EscreverMensagem("Não foi possível gravar o arquivo: " + CGfx3D::CaminhoConfiguracao());
}

void TFrm_Main::PerguntarManual() {
    if (plat::Ui().CaixaMensagem("Deseja abrir o manual?\n\nÉ necessário ter instalado um leitor de PDF.", "Ajuda",
                                 plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) == plat::IDYES)
        AbrirManual();
}

void TFrm_Main::AbrirManual() {
    const std::string manual = plat::PastaPrograma() + ArquivoManual;
    if (!plat::ArquivoExiste(manual))
        plat::Ui().MostrarMensagem("Manual não encontrado: " + manual);
    else if (!plat::AbrirDocumento(manual))
        plat::Ui().MostrarMensagem("Não foi possível abrir o manual: " + manual);
}
