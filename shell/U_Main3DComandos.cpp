// The main window's own command texts (projects, imports, the combinations file, the message
// window, two named plug-ins, the view commands) and the recent-files list.
#include "U_Main3D.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <iterator>

#include "Aplicacao.h"
#include "Arquivos.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"

namespace {

constexpr const char* FiltroProjetos = "Arquivos do Quelmar3D|*.bw3";
// The save dialog's types; the commands select theirs by pattern.
constexpr const char* FiltroSalvar =
    "Drawing Interchange Format|*.dxf|Arquivo de macro|*.mcr|Arquivo Nativo|*.bw3|Todos os arquivos|*.*";
constexpr int MaximoMRU = 8;

// The path chosen in a dialog, whole: a shortened one would name another file in another
// folder (the 255 characters of a stored text are a record's limit, not a path's).
std::string CaminhoDialogo(const plat::ResultadoArquivo& r) {
    return r.caminho;
}

} // namespace

void TFrm_Main::PrepararDialogoSalvar(const char* tipo) {
    sd_principal.Filtro = FiltroSalvar;
    AjustarFiltroDialogo(sd_principal, false, tipo);
    sd_principal.ExtensaoPadrao = ExtensaoDoFiltro(sd_principal.Filtro, sd_principal.IndiceFiltro);
    sd_principal.ExtensaoDoTipo = [this](int indice) {
        sd_principalTypeChange(indice);
        // "*.*" names no extension to add.
        return sd_principal.ExtensaoPadrao == ".*" ? std::string() : sd_principal.ExtensaoPadrao;
    };
}

int TFrm_Main::RodarNovoModelo() {
    // Refused while a plug-in runs, before any file is asked for.
    if (Gfx3D->RecusarTrocaDoModelo()) return 0;
    Gfx3D->ExecutarComando("NEW", plat::OrigemTeclado);
    // The user kept the model (or its save failed): nothing may replace it now.
    return Gfx3D->Alterado() ? 0 : 1;
}

int TFrm_Main::ExecutarComando(const std::string& texto) {
    if (!Gfx3D) return 0;
    CGfx3D& v = *Gfx3D;
    if (v.Exibir->ModoElastico == 6) {
        v.FinalizarComando();
        v.Exibir->ModoElastico = 0;
        v.AtualizarTela();
    }
    const auto e = [&texto](const char* nome) { return plat::IguaisSemCaixa(texto, nome); };
    if (e("varnel")) {
        ExecutarComando("PLUGIN$varnel.DLL");
        v.Redesenhar();
        return 1;
    }
    if (e("tolvek")) {
        ExecutarComando("PLUGIN$Tolvek.DLL");
        v.Modelo->Geometria.Barras.DefinirSelecao(false);
        v.Redesenhar();
        return 1;
    }
    if (e("quit")) {
        close();
        return 1;
    }
    if (e("dxfin")) return ImportarNovoModelo("*.dxf", false);
    if (e("dxfout")) return ExportarDxf();
    if (e("emin")) return ImportarNovoModelo("*.em", true);
    if (e("bw3in")) return ImportarNovoModelo("*.bw3", true);
    if (e("s2kin")) return ImportarNovoModelo("*.s2k", true);
    if (e("open_new")) return AbrirProjeto(true);
    if (e("open")) return AbrirProjeto(false);
    if (e("save")) return Salvar();
    if (e("saveas")) return SalvarComo(true);
    if (e("SALVAR_CMB")) return SalvarCombinacoes();
    if (e("ABRIR_CMB")) return AbrirCombinacoes();
    if (e("MSGWND_ON") || e("MSGWND_OFF")) {
        Pan_MessageWindow->setVisible(e("MSGWND_ON"));
        FormResize();
        return 1;
    }
    if (e("ATALHOS_ON") || e("ATALHOS_OFF")) {
        FormResize();
        return 1;
    }
    if (e("clear") || e("cls")) {
        Mem_Text->clear();
        Mem_Text->setProperty("TemLinha", false);
        return 1;
    }
    for (const char* vista : {"ZOUT", "ZIN", "ZOUT_W", "ZIN_W", "ZEN", "PROJ_XY", "PROJ_XZ", "PROJ_YZ"})
        if (e(vista)) {
            v.ComandoVista(plat::MaiusculasAnsi(texto));
            return 1;
        }
    return v.ExecutarComando(texto, plat::OrigemTeclado);
}

// ---------------------------------------------------------------------------------------------
// Projects and imports

int TFrm_Main::ImportarNovoModelo(const char* mascara, bool atualizarInterface) {
    CGfx3D& v = *Gfx3D;
    const std::uint8_t modoAntigo = v.Exibir->AbrirModoAntigo;
    v.Exibir->AbrirModoAntigo = 0;
    if (RodarNovoModelo()) {
        // The open dialog also serves the projects, with a filter of their own.
        OpenDialog1.Filtro = FiltroImportacao();
        AjustarFiltroDialogo(OpenDialog1, true, mascara);
        const plat::ResultadoArquivo r = plat::Ui().DialogoAbrir(OpenDialog1);
        if (r.ok) {
            std::string caminho = CaminhoDialogo(r);
            v.AbrirArquivo(caminho, 0);
            MudarPagina(CGfx3D::PaginaInicio);
        }
        MensagemGfx("PAGINA", "0");
        if (atualizarInterface) MensagemGfx("UPDATE_IHM", nullptr);
    }
    if (Gfx3D) Gfx3D->Exibir->AbrirModoAntigo = modoAntigo;
    return 1;
}

int TFrm_Main::ExportarDxf() {
    CGfx3D& v = *Gfx3D;
    PrepararDialogoSalvar("*.dxf");
    const std::string nome = plat::TrocarExtensao(v.Modelo->NomeArquivo, ".dxf");
    sd_principal.NomeArquivo = plat::ExtrairNomeArquivo(nome);
    sd_principal.PastaInicial = plat::ExtrairPasta(nome);
    sd_principal.ConfirmarSobrescrever = false;
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(sd_principal);
    if (!r.ok) return 1;
    // As "saveas" to a drawing: only a drawing written touches the recent list, and a drawing
    // that was not written is no success.
    bool gravado = false;
    v.SalvarComo(plat::TrocarExtensao(CaminhoDialogo(r), ".dxf"), &gravado);
    if (!gravado) return 0;
    AdicionarMRU(v.Modelo->NomeArquivo);
    return 1;
}

// "open_new" and "open": the project chosen in the dialog replaces the model. "open_new" also
// takes the name of a project not made yet and starts it with the structure generator.
int TFrm_Main::AbrirProjeto(bool novoOuAbrir) {
    CGfx3D& v = *Gfx3D;
    // Refused while a plug-in runs, before the dialog: nothing is asked.
    if (v.RecusarTrocaDoModelo()) return 0;
    if (!novoOuAbrir) TimerAutoSave->stop();
    const std::uint8_t modoAntigo = v.Exibir->AbrirModoAntigo;
    v.Exibir->AbrirModoAntigo = 0;
    OpenDialog1.Titulo = novoOuAbrir ? "Novo ou Abrir" : "Abrir";
    OpenDialog1.Filtro = FiltroProjetos;
    OpenDialog1.IndiceFiltro = 1;
    const bool deveExistir = OpenDialog1.ArquivoDeveExistir;
    if (novoOuAbrir) OpenDialog1.ArquivoDeveExistir = false;
    int resultado = 0;
    bool aberto = false;
    const plat::ResultadoArquivo r = plat::Ui().DialogoAbrir(OpenDialog1);
    if (r.ok && RodarNovoModelo()) {
        std::string caminho = CaminhoDialogo(r);
        if (!novoOuAbrir || plat::ArquivoExiste(caminho)) {
            v.AbrirArquivo(caminho, 1);
            aberto = true;
        } else {
            v.NovoModelo();
            // The old project's history ends here; what the generator builds is the new
            // project's first change, and it stays marked until saved.
            v.LimparDesfazer();
            v.DefinirEstado(0, 0, 0, 0);
            v.Modelo->NomeArquivo = caminho;
            ExecutarComando("PLUGIN$ORBISTEL.DLL$-2");
            v.Modelo->Carregamentos.Concentradas.Consolidar();
            v.ExecutarComando("ZEN", plat::OrigemTeclado);
        }
        v.AtualizarTitulo(v.Modelo->NomeArquivo);
        SairSemProjeto();
        MudarPagina(CGfx3D::PaginaInicio);
        setCursor(Qt::CrossCursor);
        resultado = 1;
        ExecutarComando("VISTA_3D");
        v.ExecutarComando("ADICIONAPRIMEIRAVISTA", plat::OrigemTeclado);
    }
    OpenDialog1.ArquivoDeveExistir = deveExistir;
    MensagemGfx("PAGINA", "0");
    MensagemGfx("UPDATE_IHM", nullptr);
    v.Exibir->AbrirModoAntigo = modoAntigo;
    // A kept model keeps its undo history and its modified flag; so does a generated
    // structure, which exists in no file yet: closing must still offer to save it.
    if (aberto) v.LimparDesfazer();
    if (!v.Modelo->NomeArquivo.empty() && plat::ArquivoExiste(v.Modelo->NomeArquivo)) {
        SairSemProjeto();
        setCursor(Qt::ArrowCursor);
    }
    if (!novoOuAbrir) ConfigurarAutoSave();
    return resultado;
}

int TFrm_Main::Salvar() {
    CGfx3D& v = *Gfx3D;
    TimerAutoSave->stop();
    if (v.Modelo->NomeArquivo.empty()) return SalvarComo(false);
    // An imported model's name is a proposal: a project of that name may exist.
    if (v.NomeProvisorio) return SalvarComo(true);
    const std::string nome = v.Modelo->NomeArquivo;
    // A failed save leaves the model as it was: its name, its modified mark, its undo history.
    bool salvo = false;
    v.SalvarComo(nome, &salvo);
    if (salvo) {
        AdicionarMRU(v.Modelo->NomeArquivo);
        v.LimparDesfazer();
    }
    ConfigurarAutoSave();
    return salvo ? 1 : 0;
}

int TFrm_Main::SalvarComo(bool perguntarSobrescrever) {
    CGfx3D& v = *Gfx3D;
    TimerAutoSave->stop();
    PrepararDialogoSalvar("*.bw3");
    const std::string nome = plat::TrocarExtensao(v.Modelo->NomeArquivo, ".bw3");
    sd_principal.NomeArquivo = plat::ExtrairNomeArquivo(nome);
    sd_principal.PastaInicial = plat::ExtrairPasta(nome);
    sd_principal.ConfirmarSobrescrever = false;
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(sd_principal);
    if (!r.ok) {
        ConfigurarAutoSave();
        return 0;
    }
    const std::string caminho = CaminhoDialogo(r);
    if (perguntarSobrescrever && plat::ArquivoExiste(caminho) &&
        plat::Ui().CaixaMensagem("Este arquivo já existe, deseja substitui-lo?", "Atenção!",
                                 plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) != plat::IDYES) {
        ConfigurarAutoSave();
        return 0;
    }
    bool gravado = false;
    v.SalvarComo(caminho, &gravado);
    if (plat::IguaisSemCaixa(plat::ExtrairExtensao(caminho), ".dxf")) {
        // A drawing is no save of the project: the model keeps its name, its modified flag and
        // its undo history; the command succeeded when the drawing was written.
        if (gravado) AdicionarMRU(v.Modelo->NomeArquivo);
        ConfigurarAutoSave();
        return gravado ? 1 : 0;
    }
    if (!gravado) {
        ConfigurarAutoSave();
        return 0;
    }
    AdicionarMRU(v.Modelo->NomeArquivo);
    v.LimparDesfazer();
    SairSemProjeto();
    setCursor(Qt::ArrowCursor);
    ConfigurarAutoSave();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Combinations file

int TFrm_Main::SalvarCombinacoes() {
    CGfx3D& v = *Gfx3D;
    sd_principal.Filtro = "Arquivo de combinações|*.cmb";
    sd_principal.IndiceFiltro = 1;
    const std::string nome = plat::TrocarExtensao(v.Modelo->NomeArquivo, ".cmb");
    sd_principal.NomeArquivo = plat::ExtrairNomeArquivo(nome);
    sd_principal.PastaInicial = plat::ExtrairPasta(nome);
    sd_principal.ExtensaoPadrao = "cmb";
    sd_principal.ExtensaoDoTipo = nullptr;
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(sd_principal);
    if (!r.ok) return 1;
    const std::string caminho = CaminhoDialogo(r);
    if (plat::ArquivoExiste(caminho) &&
        plat::Ui().CaixaMensagem("Este arquivo já existe, deseja substituí-lo?", "Atenção!",
                                 plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) != plat::IDYES)
        return 0;
    const CModelo& m = *v.Modelo;
    if (!m.Combinacoes.GravarArquivo(caminho, m.Opcoes.EstadoTemperatura, m.Carregamentos.NumeroEstados())) {
        ++v.GravacoesFalhas;
        plat::Ui().MostrarMensagem("Não foi possível salvar o arquivo:\n" + caminho);
        return 0;
    }
    return 1;
}

int TFrm_Main::AbrirCombinacoes() {
    CGfx3D& v = *Gfx3D;
    // The file's combinations replace the records, whose addresses a running plug-in may hold:
    // refused before the dialog, as every replacement of what it holds is.
    if (v.RecusarTrocaDoModelo()) return 0;
    OpenDialog1.Titulo = "Abrir";
    OpenDialog1.Filtro = "Arquivos de combinações|*.cmb";
    OpenDialog1.IndiceFiltro = 1;
    const plat::ResultadoArquivo r = plat::Ui().DialogoAbrir(OpenDialog1);
    if (!r.ok) return 1;
    const std::string caminho = CaminhoDialogo(r);
    std::string erro;
    switch (v.Modelo->Combinacoes.LerArquivo(caminho, &erro)) {
    case CListaCombinacoes::LeituraArquivo::Lida:
        return 1;
    case CListaCombinacoes::LeituraArquivo::SemBloco:
        return 0;
    case CListaCombinacoes::LeituraArquivo::Danificada:
        // An open that failed: a macro's next lines were meant for these combinations.
        ++v.AberturasFalhas;
        plat::Ui().MostrarMensagem("O arquivo de combinações está danificado:\n" + caminho + "\n" + erro +
                                   ".\n\nAs combinações não foram alteradas.");
        return 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Recent files

namespace {

// The recent-files list as far as it reads, one path a line; the first line (from 1) the
// reader could not take, 0 when none. While there is one the list is never written: it would
// lose that line.
int LerListaMRU(const std::string& arquivo, std::vector<std::string>& caminhos) {
    std::string conteudo;
    if (!plat::LerArquivoInteiro(arquivo, conteudo)) return 0;
    int danificada = 0, numero = 0;
    for (plat::LinhaTexto& l : plat::LinhasDeArquivo(conteudo)) {
        ++numero;
        if (l.Recusada && danificada == 0) danificada = numero;
        if (!l.Texto.empty()) caminhos.push_back(std::move(l.Texto));
    }
    return danificada;
}

std::string ListaMRUDanificada(const std::string& arquivo, int linha) {
    return "A lista de arquivos recentes " + arquivo + " está danificada (linha " + std::to_string(linha) + ")";
}

} // namespace

std::string TFrm_Main::ArquivoMRU() {
    return plat::PastaConfiguracao() + "quelmar3d.mru";
}

void TFrm_Main::CarregarMRU() {
    for (QAction* a : mnu_MRU) {
        a->setVisible(false);
        a->setToolTip({});
        a->setProperty("Caminho", QString());
    }
    std::vector<std::string> caminhos;
    if (const int danificada = LerListaMRU(ArquivoMRU(), caminhos))
        EscreverMensagem(ListaMRUDanificada(ArquivoMRU(), danificada) +
                         ": ela não será alterada enquanto não for corrigida.");
    int n = 0;
    for (const std::string& linha : caminhos) {
        if (n >= MaximoMRU) break;
        QAction* a = mnu_MRU[n++];
        a->setVisible(true);
        a->setProperty("Caminho", plat::AnsiParaQString(linha));
        a->setToolTip(plat::AnsiParaQString(linha));
        a->setText(plat::AnsiParaQString(EncurtarCaminho(linha, 200)));
    }
}

std::string TFrm_Main::EncurtarCaminho(const std::string& caminho, int largura) const {
    const QFontMetrics medida(SB_GeoBarras ? SB_GeoBarras->font() : font());
    const auto cabe = [&](const std::string& t) {
        return medida.horizontalAdvance(plat::AnsiParaQString(t)) <= largura;
    };
    const auto separador = [](char c) { return c == '/' || c == '\\'; };
    const char sep = caminho.find('\\') != std::string::npos ? '\\' : '/';
    const std::string reticencias = std::string("...") + sep;
    // Drive (letter and colon), folders, file name; the file name always stays.
    const bool temDrive =
        caminho.size() >= 2 && caminho[1] == ':' &&
        ((caminho[0] >= 'A' && caminho[0] <= 'Z') || (caminho[0] >= 'a' && caminho[0] <= 'z'));
    std::string drive = temDrive ? caminho.substr(0, 2) : std::string();
    const std::string resto = caminho.substr(drive.size());
    const std::size_t barra = resto.find_last_of("/\\");
    std::string pastas = barra == std::string::npos ? std::string() : resto.substr(0, barra + 1);
    const std::string arquivo = barra == std::string::npos ? resto : resto.substr(barra + 1);
    for (;;) {
        const std::string texto = drive + pastas + arquivo;
        if (cabe(texto)) return texto;
        if (pastas.empty()) {
            if (drive.empty()) return texto;
            drive.clear();
            continue;
        }
        // The first folder gives way to "...", a leading separator stays.
        const std::string inicio = separador(pastas[0]) ? pastas.substr(0, 1) : std::string();
        std::string corpo = pastas.substr(inicio.size());
        if (corpo.compare(0, reticencias.size(), reticencias) == 0) corpo.erase(0, reticencias.size());
        if (corpo.empty()) {
            // Only "\...\" is left: the drive goes; then the folders go too.
            if (!inicio.empty()) {
                drive.clear();
                pastas = reticencias;
            } else {
                pastas.clear();
            }
            continue;
        }
        std::size_t fim = 0;
        while (fim < corpo.size() && !separador(corpo[fim]))
            ++fim;
        pastas = inicio + reticencias + (fim < corpo.size() ? corpo.substr(fim + 1) : std::string());
    }
}

void TFrm_Main::AdicionarMRU(const std::string& caminho) {
    if (Tag == -1) return;
    if (!Gfx3D) return;
    if (caminho.empty()) {
        plat::DefinirTituloAplicacao("Quelmar 3D :: <Novo Projeto>");
        setWindowTitle(plat::AnsiParaQString(plat::TituloAplicacao()));
        return;
    }
    Gfx3D->AtualizarTitulo(caminho);
    setWindowTitle(plat::AnsiParaQString(plat::TituloAplicacao()));
    // The list as it stands in the file, which another run may have written meanwhile.
    const std::string arquivo = ArquivoMRU();
    std::vector<std::string> anteriores;
    if (const int danificada = LerListaMRU(arquivo, anteriores)) {
        EscreverMensagem(ListaMRUDanificada(arquivo, danificada) + " e não foi alterada.");
        return;
    }
    std::string conteudo = caminho + "\r\n";
    int n = 0;
    for (const std::string& anterior : anteriores) {
        if (n == MaximoMRU) break;
        if (plat::IguaisSemCaixa(anterior, caminho)) continue;
        conteudo += anterior + "\r\n";
        ++n;
    }
    // The list keeps the name it is read by; a file that cannot be written keeps its content,
    // and the user is told, as for the settings file.
    if (!plat::GravarArquivoInteiro(arquivo, conteudo))
        EscreverMensagem("Não foi possível gravar a lista de arquivos recentes " + arquivo);
    CarregarMRU();
}

void TFrm_Main::mnu_MRU1Click(int indice) {
    if (!Gfx3D || indice < 0 || indice >= MaximoMRU) return;
    std::string caminho = plat::QStringParaAnsi(mnu_MRU[indice]->property("Caminho").toString());
    if (caminho.empty()) return;
    // As "NEW": a modified model is offered for saving first, and a cancel keeps it.
    if (!RodarNovoModelo()) return;
    Gfx3D->AbrirArquivo(caminho, 1);
    // Without a project the switch only holds the tabs on "HOME": it runs again once there is one.
    const bool semProjeto = SemProjeto;
    MudarPagina(CGfx3D::PaginaInicio);
    AdicionarMRU(Gfx3D->Modelo->NomeArquivo);
    if (!Gfx3D->Modelo->NomeArquivo.empty() && plat::ArquivoExiste(Gfx3D->Modelo->NomeArquivo)) {
        SairSemProjeto();
        setCursor(Qt::ArrowCursor);
        if (semProjeto) TC_PaginasChange();
        Gfx3D->LimparDesfazer();
    }
}
