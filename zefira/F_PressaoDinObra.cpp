// The wind job file (".zfr", one INI section "Zefira"): the user's inputs as they stand in the
// wizard's controls, never the computed results, which the pages compute again. Also the job
// settings dialog and the about box of the wizard's menu.
#include "F_PressaoDin.h"

#include "FRA_FiguraOGL.h"
#include "Ini.h"
#include "Arquivos.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_DlgConfig.h"
#include "U_Sobre.h"
#include "Ui.h"
#include "FormularioQt.h"
#include "MotorVento.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>
#include <limits>

namespace zefira {

namespace {

constexpr std::string_view kSecao = "Zefira";
// The format this reader knows; a job of a later one is refused, not half read.
constexpr int kVersaoObra = 1;
constexpr const char* kFiltroObra = "Arquivos do Zefira|*.zfr";
const char* const kTipos[4] = {"GALPAO", "1AGUA", "ARCO", "PREDIO"};

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}
std::string A(const QLineEdit* e) {
    return plat::QStringParaAnsi(e->text());
}

// Boolean keys of the option buttons in writing order, with the default of each.
struct ChaveOpcao {
    const char* chave;
    int opcao;
    bool padrao;
};
const ChaveOpcao kOpcoes[] = {
    {"s1.topo1.ck", 1, true},     {"s1.topo2.ck", 2, false},    {"s1.topo3.ck", 3, false},
    {"s2.rug1.ck", 4, true},      {"s2.rug2.ck", 5, false},     {"s2.rug3.ck", 6, false},
    {"s2.rug4.ck", 7, false},     {"s2.rug5.ck", 8, false},     {"s2.classe1.ck", 9, true},
    {"s2.classe2.ck", 10, false}, {"s2.classe3.ck", 11, false}, {"s3.grupo1.ck", 12, false},
    {"s3.grupo2.ck", 13, true},   {"s3.grupo3.ck", 14, false},  {"s3.grupo4.ck", 15, false},
    {"s3.grupo5.ck", 16, false},  {"cpi.op1.ck", 17, true},     {"cpi.op2.ck", 18, false},
    {"cpi.op3.ck", 19, false},    {"cpi.op4.ck", 20, false},    {"cpi.op5.ck", 21, false},
    {"cpi.op6.ck", 22, false},    {"cpi.op7.ck", 23, false},    {"cpi.op8.ck", 24, false},
    {"cpi.op9.ck", 25, false},
};
// The text keys between "s1.topo3.ck" and "s2.rug1.ck" and so on are written in their place
// by the writer below; this table only serves the option buttons. The user's own Cpi pair
// (option 25, with its two values after it) is kept too: a job reopened hands on the Cpi it was
// saved with, not option 17's in its place.

std::string ChaveGrade(int linha) {
    return "dim.grid.row" + std::to_string(linha);
}

} // namespace

void TFrm_PDin::DefinirOpcao(int n, bool marcar) {
    if (n < 1 || n > 25 || !RadioButton[n]) return;
    if (marcar)
        SelecionarOpcao(n);
    else if (RadioButton[n]->isChecked())
        Desmarcar(RadioButton[n]);
}

void TFrm_PDin::NovoArquivo() {
    if (Modificado) {
        // Nothing sets the flag yet; kept so that a future edit tracking asks before losing data.
        if (plat::Ui().CaixaMensagem("Os dados foram modificados, deseja salvar estas alterações?", {},
                                     plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) == plat::IDYES)
            GravaArquivoObra(false);
    }
    radDimTeta->setChecked(true);
    radDimTetaClick();
    for (QLineEdit* e :
         {txtDimA, txtDimB, txtDimH, txtDimH1, txtDimTeta, txtDimA1, txtDimA2, txtDimB1, txtDimP})
        e->clear();
    for (int linha = 1; linha <= 16; ++linha)
        DefinirCelula(linha, FormataNumero(0, "0.00"));
    txtV0->setText(QStringLiteral("45"));
    SelecionarOpcao(1);
    for (QLineEdit* e : {txtS1Z, txtS1D, txtS1Theta, txtS2Z})
        e->clear();
    SelecionarOpcao(4);
    SelecionarOpcao(9);
    SelecionarOpcao(14);
    MemoCalc->clear();
    SelecionarOpcao(17);
    ArquivoObra.clear();
    Modificado = false;
}

void TFrm_PDin::mnuFileNewClick() {
    NovoArquivo();
}

bool TFrm_PDin::LerObra(const std::string& caminho) {
    // What is not a job of this version is refused before anything changes: the job shown
    // and the file the next Save writes stay as they were.
    {
        const auto recusa = [](std::string_view mensagem) {
            plat::Ui().CaixaMensagem(mensagem, {}, plat::BotoesMsg::OK, plat::IconeMsg::Erro);
            return false;
        };
        // An unreadable file must not pass for an empty one (which would read as defaults).
        std::string bruto;
        if (!plat::LerArquivoInteiro(caminho, bruto)) return recusa("Falha na abertura do arquivo");
        plat::ArquivoIni ini(caminho);
        // A line the reader cannot take would leave its input at a default the user never gave.
        if (const std::string defeito = ini.Defeito(); !defeito.empty())
            return recusa("Falha na abertura do arquivo: " + caminho + " " + defeito + ".");
        // A job has the section; a file of another program that names itself is not one.
        if (!ini.ExisteSecao(kSecao) ||
            !plat::IguaisSemCaixa(ini.LerTexto(kSecao, "file.app", "Zefira"), "Zefira") ||
            ini.LerInteiro(kSecao, "file.versao", 1) <= 0)
            return recusa("Falha na abertura do arquivo");
        if (ini.LerInteiro(kSecao, "file.versao", 1) > kVersaoObra)
            return recusa("Este arquivo foi gravado por uma versão mais nova do Zefira e não pode ser lido "
                          "por esta versão.");
    }
    NovoArquivo();
    try {
        plat::ArquivoIni ini(caminho);
        const auto texto = [&](const char* chave, std::string_view padrao = {}) {
            return ini.LerTexto(kSecao, chave, padrao);
        };
        {
            const std::string tipo = plat::MaiusculasAnsi(texto("edificacao.tipo", "GALPAO"));
            for (int i = 0; i < 4; ++i) {
                if (tipo != kTipos[i]) continue;
                if (tabTipoEdificacao->currentIndex() == i)
                    tabTipoEdificacaoChange();
                else
                    tabTipoEdificacao->setCurrentIndex(i); // its change handler runs
            }
            txtDimA->setText(Q(texto("dim.a")));
            txtDimB->setText(Q(texto("dim.b")));
            txtDimH->setText(Q(texto("dim.h")));
            const bool teta = ini.LerBool(kSecao, "dim.theta.ck", true);
            if (teta)
                radDimTeta->setChecked(true);
            else
                radDimH1->setChecked(true);
            radDimTetaClick();
            if (radDimTeta->isChecked())
                txtDimTeta->setText(Q(texto("dim.theta")));
            else
                txtDimH1->setText(Q(texto("dim.h1")));
            txtDimP->setText(Q(texto("dim.p")));
            for (int linha = 1; linha <= 16; ++linha)
                DefinirCelula(linha, texto(ChaveGrade(linha).c_str(), FormataNumero(0, "0.00")));
            txtV0->setText(Q(texto("v0", "45")));
            MapaCliqueX = MapaX = ini.LerInteiro(kSecao, "v0.x", 0);
            MapaCliqueY = MapaY = ini.LerInteiro(kSecao, "v0.y", 0);
            for (const ChaveOpcao& o : kOpcoes) {
                DefinirOpcao(o.opcao, ini.LerBool(kSecao, o.chave, o.padrao));
                if (o.opcao == 3) {
                    txtS1Z->setText(Q(texto("s1.z")));
                    txtS1D->setText(Q(texto("s1.d")));
                    txtS1Theta->setText(Q(texto("s1.theta")));
                } else if (o.opcao == 11) {
                    txtS2Z->setText(Q(texto("s2.z")));
                } else if (o.opcao == 25) {
                    txtCpi1->setText(Q(texto("cpi.usuario1")));
                    txtCpi2->setText(Q(texto("cpi.usuario2")));
                }
            }
            const int ca = ini.LerInteiro(kSecao, "ca.redad", 0);
            if (ca == 0 || ca == 1) radCaRedad[std::size_t(ca)]->setChecked(true);
            Trabalho = texto("cfg.trabalho");
            Cliente = texto("cfg.cliente");
            Obra = texto("cfg.obra");
            Responsavel = texto("cfg.responsavel");
            Contratante = texto("cfg.contratante");
            UnidadeForca = texto("cfg.uf", "kgf");
            UnidadeComprimento = texto("cfg.uc", "m");
            AtivarPagina(pgDimensoes);
            // Opened from Resultados, the buttons must not stay those of the report's page.
            EstadoBotoes();
        }
        ArquivoObra = caminho;
        setWindowTitle(Q("Zefira | " + caminho));
        // A damaged or hand-made job may hold a speed the map never gives (a cut "35" reads 3).
        const double v0 = LeValorNumerico(txtV0, true, std::numeric_limits<double>::quiet_NaN(), true);
        if (const std::string aviso = AvisoV0ForaDoMapa(v0); !aviso.empty())
            plat::Ui().CaixaMensagem(std::isfinite(v0)
                                         ? aviso
                                         : "A velocidade básica V0 lida do arquivo (\"" + A(txtV0) +
                                               "\") não é um número. Confira o valor.",
                                     {}, plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
        return true;
    } catch (const std::exception&) {
        plat::Ui().CaixaMensagem("Falha na abertura do arquivo", {}, plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
        Modificado = false;
        NovoArquivo();
        return false;
    }
}

void TFrm_PDin::LeArquivoObra() {
    plat::DialogoArquivo d;
    d.Filtro = kFiltroObra;
    d.ExtensaoPadrao = "zfr";
    d.ArquivoDeveExistir = true;
    const plat::ResultadoArquivo r = plat::Ui().DialogoAbrir(d);
    if (!r.ok) return;
    LerObra(r.caminho);
}

bool TFrm_PDin::GravarObra(const std::string& caminho) {
    // One batch: the file is replaced once, complete, or kept as it was.
    plat::ArquivoIni ini(caminho);
    // The job is written into what the file holds: one with lines the reader cannot take is
    // left as it is.
    if (ini.LinhaDanificada() > 0) {
        plat::Ui().CaixaMensagem("Falha na gravação do arquivo: " + caminho + " " + ini.Defeito() + ".", {},
                                 plat::BotoesMsg::OK, plat::IconeMsg::Erro);
        return false;
    }
    ini.IniciarLote();
    // A file that exists but cannot be read refuses every key while the batch itself succeeds.
    bool ok = true;
    const auto texto = [&](const char* chave, std::string_view valor) {
        ok &= ini.GravarTexto(kSecao, chave, valor);
    };
    const auto inteiro = [&](const char* chave, int valor) { ok &= ini.GravarInteiro(kSecao, chave, valor); };
    const auto opcao = [&](const char* chave, bool marcado) { ok &= ini.GravarBool(kSecao, chave, marcado); };
    texto("file.app", "Zefira");
    texto("file.url", "https://www.brenhal.com.br");
    inteiro("file.versao", kVersaoObra);
    const int tipo = tabTipoEdificacao->currentIndex();
    if (tipo >= 0 && tipo < 4) texto("edificacao.tipo", kTipos[tipo]);
    texto("dim.a", A(txtDimA));
    texto("dim.b", A(txtDimB));
    texto("dim.h", A(txtDimH));
    opcao("dim.theta.ck", radDimTeta->isChecked());
    opcao("dim.h1.ck", radDimH1->isChecked());
    texto("dim.theta", A(txtDimTeta));
    texto("dim.h1", A(txtDimH1));
    texto("dim.p", A(txtDimP));
    for (int linha = 1; linha <= 16; ++linha)
        texto(ChaveGrade(linha).c_str(), TextoCelula(linha));
    texto("v0", A(txtV0));
    inteiro("v0.x", MapaCliqueX);
    inteiro("v0.y", MapaCliqueY);
    for (const ChaveOpcao& o : kOpcoes) {
        opcao(o.chave, Opcao(o.opcao));
        if (o.opcao == 3) {
            texto("s1.z", A(txtS1Z));
            texto("s1.d", A(txtS1D));
            texto("s1.theta", A(txtS1Theta));
        } else if (o.opcao == 11) {
            texto("s2.z", A(txtS2Z));
        } else if (o.opcao == 25) {
            texto("cpi.usuario1", A(txtCpi1));
            texto("cpi.usuario2", A(txtCpi2));
        }
    }
    inteiro("ca.redad", radCaRedad[1]->isChecked() ? 1 : 0);
    texto("cfg.trabalho", Trabalho);
    texto("cfg.cliente", Cliente);
    texto("cfg.obra", Obra);
    texto("cfg.responsavel", Responsavel);
    texto("cfg.contratante", Contratante);
    texto("cfg.uf", UnidadeForca);
    texto("cfg.uc", UnidadeComprimento);
    ok &= ini.TerminarLote();
    if (!ok) {
        plat::Ui().CaixaMensagem("Falha na gravação do arquivo", {}, plat::BotoesMsg::OK,
                                 plat::IconeMsg::Erro);
        return false;
    }
    Modificado = false;
    ArquivoObra = caminho;
    setWindowTitle(Q("Zefira | " + caminho));
    return true;
}

void TFrm_PDin::GravaArquivoObra(bool perguntarNome) {
    std::string alvo = ArquivoObra;
    if (perguntarNome || alvo.empty()) {
        plat::DialogoArquivo d;
        d.Filtro = kFiltroObra;
        d.ExtensaoPadrao = "zfr";
        d.ConfirmarSobrescrever = true;
        d.ArquivoDeveExistir = false;
        const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(d);
        if (!r.ok) return;
        alvo = r.caminho;
    }
    GravarObra(alvo);
}

void TFrm_PDin::mnuEditConfigClick() {
    TdlgConfig dlg(this);
    dlg.Preencher(Trabalho, Cliente, Obra, Responsavel, UnidadeForca);
    if (plat::ExecutarModal(dlg) != plat::IDOK) return;
    dlg.Devolver(Trabalho, Cliente, Obra, Responsavel, UnidadeForca);
}

void TFrm_PDin::mnuHelpAboutClick() {
    TdlgAbout sobre(this);
    plat::ExecutarModal(sobre);
}

} // namespace zefira
