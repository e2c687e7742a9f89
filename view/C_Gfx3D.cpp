// Construction, initialisation and teardown of the view, its host operation service and
// the work folder.
#include "C_Gfx3D.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Arquivos.h"
#include "C_ListaLigacoes.h"
#include "ContextoGlobal.h"
#include "Numeros.h"
#include "OperacoesHost.h"
#include "U_unidades.h"
#include "Thread.h"
#include "Ui.h"

namespace {

// Deletes the entries of `pasta` that are not folders and whose name passes `aceitar`.
// Links are removed themselves, never followed; failures are ignored.
template <class Filtro> void ApagarArquivosDaPasta(const std::string& pasta, Filtro aceitar) {
    if (pasta.empty()) return; // never the current folder
    std::error_code ec;
    std::filesystem::path nativo = plat::CaminhoNativo(pasta);
    // A folder that is a link would lead the deletions somewhere else.
    if (nativo.filename().empty()) nativo = nativo.parent_path();
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(nativo, ec))) return;
    std::filesystem::directory_iterator it(nativo, ec), fim;
    for (; !ec && it != fim; it.increment(ec)) {
        std::error_code ecTipo;
        if (it->is_directory(ecTipo) && !it->is_symlink(ecTipo)) continue;
        if (!aceitar(plat::CaminhoAnsi(it->path().filename()))) continue;
        std::error_code ecApagar;
        std::filesystem::remove(it->path(), ecApagar);
    }
}

std::atomic<CGfx3D::FuncaoIniciarLigacoes> IniciarLigacoes{nullptr};

// The undo snapshots store a connection as plain data and put it back.
SServicosLigacaoInstantaneo ServicosLigacaoInstantaneo() {
    SServicosLigacaoInstantaneo s;
    s.Descrever = [](const CEntidade& e, SInstantaneoLigacao& d) {
        const auto* l = dynamic_cast<const CLigacao*>(&e);
        if (!l) return false;
        for (int i = 0; i < l->NumeroBarras(); ++i)
            d.Barras.push_back(l->Barras[i]);
        d.No = l->NoCentral;
        d.Familia = l->Familia;
        const EST_ligacao& r = l->Registro;
        d.Dados[0] = r.Tipo;
        d.Dados[1] = r.Opcao;
        d.Dados[2] = r.Variante;
        d.Dados[3] = r.Estado;
        for (const EST_hipotese& h : r.Hipoteses)
            d.Razoes.push_back(h.Razao);
        for (const EST_aco& a : r.Acos)
            d.Acos.push_back({a.Nome, a.Tipo, a.fy, a.fu});
        d.Linhas = r.Dados.Linhas();
        return true;
    };
    s.Aplicar = [](CListaLigacoes& lista, int posicao, const SInstantaneoLigacao& d) {
        CLigacao* l = lista.Ligacao(posicao);
        if (!l) {
            l = new CLigacao();
            lista.Add(l);
        }
        for (int i = 0; i < CLigacao::MaximoBarras; ++i)
            l->Barras[i] = i < static_cast<int>(d.Barras.size()) ? d.Barras[i] : nullptr;
        l->NoCentral = d.No;
        l->Familia = static_cast<std::int8_t>(d.Familia);
        EST_ligacao& r = l->Registro;
        r.Tipo = d.Dados[0];
        r.Opcao = d.Dados[1];
        r.Variante = d.Dados[2];
        r.Estado = d.Dados[3];
        r.Hipoteses.clear();
        for (float razao : d.Razoes)
            r.Hipoteses.push_back({{}, razao});
        r.Acos.clear();
        for (const SInstantaneoLigacao::SAco& a : d.Acos)
            r.Acos.push_back({a.Nome, a.Grau, a.Fy, a.Fu});
        r.Dados.Clear();
        for (const std::string& linha : d.Linhas)
            r.Dados.Add(linha);
    };
    return s;
}

} // namespace

CGfx3D::CGfx3D(int origemX, int origemY, int escala, TFrm_Main* formulario) : Formulario(formulario) {
    Inicializar();
    OrigemX = origemX;
    OrigemY = origemY;
    Escala = static_cast<float>(escala);
}

CGfx3D::CGfx3D(TFrm_Main* formulario) : Formulario(formulario) {
    Inicializar();
}

void CGfx3D::Inicializar() {
    DesenhoAtivo = 0;
    Imprimindo = 0;
    FatorAnimacao = 1.0f;

    ListaDesfazer.Clear();
    ListaRefazer.Clear();

    Modelo = std::make_unique<CModelo>();
    Modelo->DefinirOperacao(Operacao());
    // The model update builds the bars' section symbols through the view's generator.
    DefinirGeradorContorno(&CGfx3D::GerarContornoBarra);

    Buffer = std::make_unique<plat::CanvasImagem>(100, 100);
    CanvasBuffer = Buffer.get();

    // Model code without a view at hand reaches the host services through this record.
    PreencherServicos(ContextoGlobal());

    Modelo->CarregarBibliotecaPerfis();
    VigaMistaInstalada = static_cast<std::uint8_t>(Modelo->Travamentos.ProgramaVigaMistaInstalado());
    // The drawing's composite-beam colours and combined-member labels ask the design manager.
    ConsultasDesenho.RazaoVigaMista = [this](std::int32_t id) { return Modelo->Travamentos.RazaoVigaMista(id); };
    ConsultasDesenho.IndiceCombinada = [this](const CLinha& barra) {
        return Modelo->Travamentos.IndiceCombinada(barra);
    };
    ConsultasDesenho.RazaoFlecha = [this](const CLinha& barra) { return RazaoFlecha(barra); };
    OnImprimirArea = [this](float x2, float y2) { ImprimirArea(x2, y2); };

    UnidadeComprimentoAtual = 1; // cm
    UnidadeForcaAtual = 256;     // kgf

    MatrizVista = CMath(4, 4);
    MatrizVista.Identidade();
    MatrizVista(1, 1) = -1.0f; // screen y grows downwards
    Pronto = 1;

    Exibir = std::make_unique<CExibir>();
    Flags = CFlags{};

    ProfundidadeRecorte = 11;
    Comando = sComando{};
    NomeComando.clear();
    MaxPerc = 1.0f;
    OnEscreverMensagem = nullptr;
    OnMensagemGfx = nullptr;
    JanelaPrincipal = nullptr;
    NoCursor = nullptr;
    Pagina = PaginaInicio;
    ModuloPlugin = nullptr;
    BibliotecaPlugin.Liberar();

    FilaComandos.Clear();
    LigacoesInstantaneo = ServicosLigacaoInstantaneo();
    ComandosPagina[PaginaGeometria] = [this](const std::string& texto, int) { return ComandoGeometria(texto); };
    ComandosPagina[PaginaAcoes] = [this](const std::string& texto, int) { return ComandoAcoes(texto); };

    // The tools exchange their files through the work folder: without it the program
    // cannot work, so it ends once control is back in the message loop.
    std::string recusada;
    const std::string base = plat::PastaTrabalho(nullptr, &recusada);
    const std::string pasta = base.empty() ? std::string() : base + "WorkSpace/";
    const bool existe = !pasta.empty() && (plat::PastaExiste(pasta) || plat::CriarPastas(pasta));
    RemoverCopiasLeituraOrfas(base);
    if (!existe) {
        // The folder named is the private folder itself when that was refused.
        const std::string caminho = pasta.empty() ? recusada : pasta;
        plat::Ui().MostrarMensagem(
            "Não foi possível criar a pasta:" + caminho +
            "\n\nEsta pasta é essencial para o funcionamento das ferramentas do Quelmar3D");
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    ModoSelecao = 0;
    NumVertices = 0;
    Orto = 0;
    SemLinhaElastica = 1;
    PlanoOrto = 1;
    Modificado = 0;

    // The connection code, when the program has it: its page handler and its library.
    if (const FuncaoIniciarLigacoes iniciar = IniciarLigacoes) iniciar(*this);
}

CGfx3D::~CGfx3D() {
    // End whatever command is running before anything is freed: a waiting prompt sees its
    // state gone and returns as interrupted.
    Comando = sComando{};
    NomeComando.clear();
    ComandoSuspenso = sComando{};
    NomeComandoSuspenso.clear();

    NovoModelo();

    Pronto = 0;
    MatrizVista = CMath();
    if (CanvasBuffer == Buffer.get()) CanvasBuffer = nullptr;
    Buffer.reset();
    DesenhoAtivo = 0;
    FilaComandos.Clear();

    LimparWorkSpace();
    if (WorkSpacePropria && !WorkSpacePropria->empty()) {
        std::error_code ec;
        std::filesystem::remove(plat::CaminhoNativo(*WorkSpacePropria), ec);
    }

    if (BibliotecaPlugin.Carregada()) {
        ModuloPlugin = nullptr;
        BibliotecaPlugin.Liberar();
    }

    ApagarArquivosDesfazer();
    ListaDesfazer.Clear();
    ListaRefazer.Clear();

    Exibir.reset();
    Flags = CFlags{};

    // No host record may keep pointing at a view that is gone.
    S_PlugInModule& global = ContextoGlobal();
    if (global.HostOperacao.Contexto == this) {
        global.HostDefinirEstado = {};
        global.ComandoHost = nullptr;
        global.HostAdicionarNo = {};
        global.HostAdicionarBarra = {};
        global.HostOperacao = {};
        global.HostMensagem = {};
        global.HostPedirInteiro = {};
        global.HostPedirReal = {};
        global.HostPedirTexto = {};
        global.HostPedirPonto = {};
        global.HostSelecionar = {};
        global.HostPedirOpcao = {};
        global.HostFormatarValor = {};
    }

    Modelo.reset();

    UltimoComando.clear();
    PastaDesfazer.clear();
    MensagemSuspensa.clear();
    UltimaMensagem.clear();
}

void CGfx3D::LigarJanelaPrincipal(IJanelaPrincipal* janela) {
    JanelaPrincipal = janela;
    if (!janela) {
        OnExecutarComando = nullptr;
        OnMensagemGfx = nullptr;
        OnEscreverMensagem = nullptr;
        return;
    }
    OnExecutarComando = [janela](const std::string& texto) { return janela->ExecutarComando(texto); };
    OnMensagemGfx = [janela](const std::string& nome, const void* argumento) {
        return janela->MensagemGfx(nome, argumento);
    };
    OnEscreverMensagem = [janela](const std::string& texto) { janela->EscreverMensagem(texto); };
}

void CGfx3D::EscreverMensagem(const std::string& texto) {
    // A plug-in's own thread served while the interface thread is in the plug-in: the window
    // takes the line once that thread is back.
    if (plat::ServidoForaDaInterface()) {
        plat::PostarNaThreadInterface([this, texto] { EscreverMensagem(texto); });
        return;
    }
    UltimaMensagem = texto;
    if (OnEscreverMensagem && !Flags.Silencioso) OnEscreverMensagem(texto);
}

void CGfx3D::RecusarComando(const std::string& texto) {
    if (plat::ServidoForaDaInterface()) {
        plat::PostarNaThreadInterface([this, texto] { RecusarComando(texto); });
        return;
    }
    if (recusaDoPedido_) *recusaDoPedido_ = true;
    EscreverMensagem(texto);
    if (JanelaPrincipal) JanelaPrincipal->RecusarComando(texto);
}

CGfx3D::CPedidoExterno::CPedidoExterno(CGfx3D& vista)
    : v_(vista), anterior_(std::exchange(vista.recusaDoPedido_, &recusado_)) {}

CGfx3D::CPedidoExterno::~CPedidoExterno() {
    v_.recusaDoPedido_ = anterior_;
}

namespace {
std::atomic<CGfx3D::FuncaoTabelasOperacoes> TabelasOperacoes{nullptr};
}

void CGfx3D::InstalarLigacoes(FuncaoIniciarLigacoes iniciar) {
    IniciarLigacoes = iniciar;
}

void CGfx3D::InstalarOperacoes(FuncaoTabelasOperacoes tabelas) {
    TabelasOperacoes = tabelas;
}

int CGfx3D::ExecutarOperacao(void* vista, int indice, int codigo, void* buffer) {
    return vista ? static_cast<CGfx3D*>(vista)->ExecutarOperacao(indice, codigo, buffer) : 0;
}

int CGfx3D::ExecutarOperacao(int indice, int codigo, void* buffer) {
    const FuncaoTabelasOperacoes tabelas = TabelasOperacoes;
    if (tabelas) return tabelas(*this, indice, codigo, buffer);
    // A program that never bound the tables would otherwise fail every plug-in in silence.
    EscreverMensagem(plat::FormatarC("**Operação %x recusada: o programa não ligou as operações do hospedeiro",
                                     static_cast<unsigned>(codigo)));
    return RespostaDeRecusaHost(codigo);
}

void CGfx3D::NovoModelo() {
    FecharLoteExterno();
    NoCursor = nullptr; // its node goes with the model
    if (Modelo) {
        Modelo->Limpar();
        Modelo->DadosPavimento.clear();
        Modelo->NomeArquivo.clear();
        Modelo->Opcoes.EfeitoTemperatura = EfeitoTemperaturaPadrao;
    }
    NomeProvisorio = 0;
    LimparWorkSpace();
    if (OnMensagemGfx) OnMensagemGfx("UPDATE_IHM", nullptr);
}

std::string CGfx3D::PastaWorkSpace() {
    const std::string base = plat::PastaTrabalho();
    return base.empty() ? std::string() : base + "WorkSpace/";
}

std::string CGfx3D::PastaWorkSpaceVista() const {
    return WorkSpacePropria ? *WorkSpacePropria : PastaWorkSpace();
}

bool CGfx3D::UsarWorkSpacePropria() {
    WorkSpacePropria = std::string();
    const std::string base = plat::PastaTrabalho();
    if (base.empty()) return false;
    // A fresh name made exclusively: never a folder that is there already.
    std::string pasta = plat::CriarPastaUnica(base + "WorkSpaceImportacao-");
    if (pasta.empty()) return false;
    WorkSpacePropria = std::move(pasta);
    return true;
}

void CGfx3D::LimparWorkSpace() {
    ApagarArquivosDaPasta(PastaWorkSpaceVista(), [](const std::string&) { return true; });
}

void CGfx3D::ApagarArquivosDesfazer() {
    // No write may put a file back after the folder is emptied. A run that ended during a
    // write leaves the write's temporary ("._<name>.<pid>.<suffix>.tmp"), which goes too.
    GravacaoDesfazer.CancelarTodas();
    ApagarArquivosDaPasta(PastaDesfazer, [](const std::string& nome) {
        return (!nome.empty() && nome[0] == '_') || (nome.starts_with("._") && nome.ends_with(".tmp"));
    });
}
