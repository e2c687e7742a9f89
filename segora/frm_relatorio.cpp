/*
 * Shows the report options form and builds the analysis report. The options live in character
 * buffers that the form points to but does not own: they are copied into the widgets when the form
 * is shown, and copied back and sent to the host when it closes. A report starts with
 * IniciarRelatorio, which resets the numbering, empties Saida and reads the host's options.
 * Paragraphs and rules then go straight to Saida, while a table is filled in TabelaAtual and
 * reaches Saida only through InserirTabela. Buffers or a host service left unset are skipped.
 */
#include "frm_relatorio.h"

#include "OperacoesHost.h"
#include "Arquivos.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace segora {

namespace {

// One check box of the form. posicao is its index both in the SecoesRelatorio text and in Caixas;
// nome becomes the Qt object name.
struct Caixa {
    int posicao;
    const char* nome;
    const char* legenda;
    int grupo; // index in Grupos
};
const char* const Grupos[] = {"Características Principais", "Condições Especiais", "Ações", "Vinculação", "Resultados",
                              "Envoltória de máximos e mínimos", "Vigas Mistas"};
// The order here is the order on screen, not that of the switches: position 13 comes fourth. Keep
// the boxes of one group together, because the constructor adds a heading whenever grupo changes.
// Each posicao must be unique and below NumSecoesRelatorio, since it indexes Caixas directly.
const Caixa CaixasForm[] = {
    {0, "CheckBox5", "Coordenada dos nós", 0},
    {1, "CheckBox6", "Conectividades das barras", 0},
    {2, "CheckBox7", "Propriedades das barras", 0},
    {13, "CheckBox18", "Efeito da Temperatura", 1},
    {3, "CheckBox8", "Ações Nodais", 2},
    {4, "CheckBox13", "Ações nas barras", 2},
    {12, "CheckBox12", "Vinculação", 3},
    {5, "CheckBox9", "Deslocamentos Nodais", 4},
    {6, "CheckBox10", "Esforços nos extremos das barras", 4},
    {7, "CheckBox11", "Reações Nodais", 4},
    {8, "CheckBox14", "Deslocamentos Nodais", 5},
    {9, "CheckBox15", "Solicitações nos extremos das barras", 5},
    {14, "CheckBox1", "Análise e composição das Vigas Mistas", 6},
};

// The label belongs to pai, its Qt parent, so callers do not delete it.
QLabel* Rotulo(QWidget* pai, const char* texto, bool negrito) {
    auto* l = new QLabel(plat::AnsiParaQString(texto), pai);
    QFont f = l->font();
    f.setUnderline(true);
    f.setBold(negrito);
    l->setFont(f);
    return l;
}

// Copies an edit's text into a fixed header buffer, cut to 99 characters.
void CopiarCabecalho(char* destino, const QLineEdit* ed) {
    if (!destino) return;
    const std::string t = plat::QStringParaAnsi(ed->text());
    // The cut is made after the conversion because the buffer counts bytes. A text of 120 bytes
    // keeps 99, and the terminator then takes index 99, the last of the 100.
    const std::size_t n = std::min<std::size_t>(t.size(), TamanhoCabecalhoRelatorio - 1);
    std::memcpy(destino, t.data(), n);
    destino[n] = '\0';
}

std::string Numero(std::int32_t n) {
    return std::to_string(n) + ".";
}

} // namespace

plat::DocumentoRico DocumentoRelatorioAnalise() {
    // Titles in 10 points; the body text has the window-text colour, black on the usual
    // desktops.
    return plat::DocumentoRelatorio(10);
}

// The option pointers are still null while this runs, so it only creates the widgets;
// CarregarOpcoes fills them when the form is shown. linha is the next free grid row and moves on
// once per finished row.
TFrel::TFrel(QWidget* dono) : QDialog(dono), Saida(DocumentoRelatorioAnalise()) {
    setObjectName(QStringLiteral("Frel"));
    setWindowTitle(plat::AnsiParaQString("Configurar Relatório"));
    const std::string icone = plat::JuntarCaminho(plat::PastaPrograma(), "Imagens/icone.ico");
    if (plat::ArquivoExiste(icone)) setWindowIcon(QIcon(plat::CaminhoParaQString(icone)));
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPointSize(8);
    setFont(fonte);

    auto* g = new QGridLayout(this);
    int linha = 0;
    g->addWidget(Rotulo(this, "Exibir no relatório", true), linha++, 0, 1, 2);
    // No group has index -1, so the first box gets its heading too.
    int grupo = -1;
    for (const Caixa& c : CaixasForm) {
        if (c.grupo != grupo) {
            grupo = c.grupo;
            g->addWidget(Rotulo(this, Grupos[grupo], false), linha++, 0, 1, 2);
        }
        auto* cb = new QCheckBox(plat::AnsiParaQString(c.legenda), this);
        cb->setObjectName(plat::AnsiParaQString(c.nome));
        // Positions without a box stay nullptr, which is why the loops over Caixas test each
        // entry.
        Caixas[std::size_t(c.posicao)] = cb;
        g->addWidget(cb, linha++, 1);
    }
    auto* adicionar = new QLabel(plat::AnsiParaQString("Adicionar ao relatório"), this);
    cb_eiv = new QCheckBox(plat::AnsiParaQString("Apenas ítens visíveis"), this);
    cb_eiv->setObjectName(QStringLiteral("cb_eiv"));
    cb_eiv->setToolTip(plat::AnsiParaQString("Monta relatório incluindo dados apenas de barras e nós que estão visíveis."));
    g->addWidget(adicionar, linha, 0);
    g->addWidget(cb_eiv, linha++, 1);
    adicionar->hide();
    cb_eiv->hide();
    cb_eiv->setChecked(false);

    g->addWidget(Rotulo(this, "Dados gerais", true), linha++, 0, 1, 2);
    // The pointer is taken by reference so that the member itself is set, for CarregarOpcoes and
    // SalvarOpcoes to use later.
    const auto edit = [&](QLineEdit*& ed, const char* nome, const char* rotulo) {
        ed = new QLineEdit(this);
        ed->setObjectName(plat::AnsiParaQString(nome));
        // The header texts are fixed buffers of 99 characters.
        ed->setMaxLength(TamanhoCabecalhoRelatorio - 1);
        g->addWidget(new QLabel(plat::AnsiParaQString(rotulo), this), linha, 0);
        g->addWidget(ed, linha++, 1);
    };
    edit(ed_cli, "ed_cli", "Cliente");
    edit(ed_obr, "ed_obr", "Obra");
    edit(ed_tra, "ed_tra", "Trabalho");
    edit(ed_res, "ed_res", "Responsável");
    BitBtn1 = new QPushButton(plat::AnsiParaQString("Continuar >"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    g->addWidget(BitBtn1, linha++, 1, Qt::AlignRight);
    // The button only closes the form. Saving hangs on closeEvent, so the window's own close
    // button stores the options in the same way.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    resize(458, 459);
    // The resize has to come first, because rect() supplies the half size that centres the form in
    // the screen area left free by the desktop's bars.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrel::~TFrel() = default;

void TFrel::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TFrel::closeEvent(QCloseEvent* e) {
    // The options are stored before the base class ends the dialog, so code waiting on the dialog
    // finds the buffers already up to date.
    FormClose();
    QDialog::closeEvent(e);
}

void TFrel::FormShow() {
    CarregarOpcoes();
}

void TFrel::CarregarOpcoes() {
    // Only '1' ticks a box; any other character clears it. Without a buffer the boxes keep their
    // state.
    if (SecoesRelatorio)
        for (int i = 0; i < NumSecoesRelatorio; ++i)
            if (Caixas[std::size_t(i)]) Caixas[std::size_t(i)]->setChecked(SecoesRelatorio[i] == '1');
    const auto texto = [](QLineEdit* ed, const char* t) {
        // strnlen stops at 99 bytes, so a buffer that lacks its terminator is not read past its
        // end.
        if (t) ed->setText(plat::AnsiParaQString(std::string_view(t, strnlen(t, TamanhoCabecalhoRelatorio - 1))));
    };
    texto(ed_obr, CabecalhoObra);
    texto(ed_cli, CabecalhoCliente);
    texto(ed_tra, CabecalhoTrabalho);
    texto(ed_res, CabecalhoResponsavel);
}

void TFrel::FormClose() {
    // Saving must come first: EnviarOpcoesHost sends the buffers, not the widgets.
    SalvarOpcoes();
    EnviarOpcoesHost();
}

void TFrel::SalvarOpcoes() {
    if (SecoesRelatorio) {
        // Switches without a box, such as 15 to 49, stay on. With every box ticked the text is ten
        // '1', two '0' and thirty-eight '1'. The buffer needs 51 bytes, as the terminator goes to
        // index 50.
        std::memset(SecoesRelatorio, '1', NumSecoesRelatorio);
        SecoesRelatorio[NumSecoesRelatorio] = '\0';
        for (int i = 0; i < NumSecoesRelatorio; ++i)
            if (Caixas[std::size_t(i)]) SecoesRelatorio[i] = Caixas[std::size_t(i)]->isChecked() ? '1' : '0';
        // Positions 10 and 11 have no box, so the fill above would leave them on; they are forced
        // off here.
        SecoesRelatorio[10] = SecoesRelatorio[11] = '0';
    }
    CopiarCabecalho(CabecalhoObra, ed_obr);
    CopiarCabecalho(CabecalhoCliente, ed_cli);
    CopiarCabecalho(CabecalhoTrabalho, ed_tra);
    CopiarCabecalho(CabecalhoResponsavel, ed_res);
}

void TFrel::EnviarOpcoesHost() {
    if (!HostOperacao) return;
    const std::pair<int, char*> textos[] = {{OP_TEXTO_RELATORIO, SecoesRelatorio},
                                            {OP_CABECALHO_CLIENTE, CabecalhoCliente},
                                            {OP_CABECALHO_OBRA, CabecalhoObra},
                                            {OP_CABECALHO_TRABALHO, CabecalhoTrabalho},
                                            {OP_CABECALHO_RESPONSAVEL, CabecalhoResponsavel}};
    for (const auto& [codigo, texto] : textos)
        if (texto) HostOperacao(0, codigo, texto);
}

void TFrel::LerOpcoesHost() {
    if (!HostOperacao) return;
    // The host fills at most TamanhoTextoModeloHost bytes; the switches' buffer takes 51, so the
    // host writes into a full-size buffer first.
    char buf[TamanhoTextoModeloHost + 1] = {};
    if (SecoesRelatorio && HostOperacao(0, OP_LEITURA | OP_TEXTO_RELATORIO, buf)) {
        const std::size_t n = strnlen(buf, NumSecoesRelatorio);
        // Only the characters received are replaced. A reply of 10 characters changes switches 0
        // to 9 and leaves the others as they were.
        std::memcpy(SecoesRelatorio, buf, n);
        SecoesRelatorio[NumSecoesRelatorio] = '\0';
    }
    const std::pair<int, char*> cabecalhos[] = {{OP_CABECALHO_CLIENTE, CabecalhoCliente},
                                                {OP_CABECALHO_OBRA, CabecalhoObra},
                                                {OP_CABECALHO_TRABALHO, CabecalhoTrabalho},
                                                {OP_CABECALHO_RESPONSAVEL, CabecalhoResponsavel}};
    for (const auto& [codigo, texto] : cabecalhos) {
        if (!texto) continue;
        // The buffer is shared by all the reads, so it is cleared to keep the tail of a longer
        // text out of the next one.
        std::memset(buf, 0, sizeof buf);
        // A failed read leaves the earlier header text in place.
        if (!HostOperacao(0, OP_LEITURA | codigo, buf)) continue;
        buf[TamanhoCabecalhoRelatorio - 1] = '\0';
        // Only the first line of a header text is kept.
        for (int i = 0; i < TamanhoCabecalhoRelatorio; ++i)
            if (buf[i] == '\n') buf[i] = '\0';
        // The full 100 bytes are copied, so each header buffer must have that size. A reply "Obra
        // A\nBloco 2" reads as "Obra A" afterwards.
        std::memcpy(texto, buf, TamanhoCabecalhoRelatorio);
    }
}

// Call this before Cabecalho, which prints the header texts read here from the host.
void TFrel::IniciarRelatorio() {
    NumCapitulo = NumSecao = NumSubsecao = 0;
    Saida.Limpar();
    LerOpcoesHost();
}

// The first flag set decides the level, and with none set the current number is repeated. From the
// start, (true, false) gives "1. ", (false, true) gives "1.1. " and then "1.2. ", and (false,
// false) gives "1.2. " again.
std::string TFrel::Titulo(bool l1, bool l2) {
    if (l1) {
        NumSecao = 0;
        ++NumCapitulo;
        return Numero(NumCapitulo) + " ";
    }
    if (l2) ++NumSecao;
    return Numero(NumCapitulo) + Numero(NumSecao) + " ";
}

// Works like Titulo with a third level, on the same counters, and a new number restarts the levels
// below it. After "1. ", l2 gives "1.1. ", l3 gives "1.1.1. ", the next l2 "1.2. " and the next l1
// "2. ".
std::string TFrel::SubTitulo(bool l1, bool l2, bool l3) {
    if (l1) {
        NumSecao = NumSubsecao = 0;
        ++NumCapitulo;
        return Numero(NumCapitulo) + " ";
    }
    if (l2) {
        NumSubsecao = 0;
        ++NumSecao;
        return Numero(NumCapitulo) + Numero(NumSecao) + " ";
    }
    if (l3) ++NumSubsecao;
    return Numero(NumCapitulo) + Numero(NumSecao) + Numero(NumSubsecao) + " ";
}

void TFrel::Paragrafo(std::string texto, int estiloTexto, int estiloParagrafo) {
    Saida.AdicionarParagrafo(std::move(texto), estiloTexto, estiloParagrafo);
}

void TFrel::Texto(std::string texto, int estiloTexto) {
    Saida.AcrescentarTexto(std::move(texto), estiloTexto);
}

void TFrel::LinhaEmBranco() {
    Saida.AdicionarParagrafo("", TX_NORMAL, PR_ESQUERDA);
}

void TFrel::Quebra() {
    QuebraEx(2, plat::EstiloRegua::Simples, 0x000000);
}

void TFrel::QuebraEx(int largura, plat::EstiloRegua estilo, std::uint32_t cor) {
    Saida.AdicionarRegua({largura, estilo, cor});
}

// Starts a new table and drops any content of TabelaAtual that was not inserted. NumColunas is
// kept for AjustarLarguraTabela.
void TFrel::CriarTabelaLinhas(int linhas, int colunas) {
    NumColunas = colunas;
    TabelaAtual = plat::TabelaRvf(linhas, colunas);
    TabelaAtual.Preenchimento = 2;
    TabelaAtual.LarguraBordaCelula = 1;
    TabelaAtual.CorBorda = 0x000000;
    // A grid of single lines: each cell draws its left and top borders, the last column its
    // right one and the last row its bottom one.
    for (int l = 0; l < linhas; ++l)
        for (int c = 0; c < colunas; ++c) {
            auto& cel = TabelaAtual.Em(l, c);
            cel.BordaDireita = c == colunas - 1;
            cel.BordaBase = l == linhas - 1;
        }
    if (linhas > 0 && colunas > 0) TabelaAtual.Em(0, 0).BordaDireita = false;
}

// Column widths are kept in the cells of row 0, so the table needs at least one row.
void TFrel::LarguraColuna(int coluna, int largura) {
    TabelaAtual.Em(0, coluna).LarguraPreferida = largura;
}

void TFrel::LarguraColunas(int primeira, int ultima, int largura) {
    for (int c = primeira; c <= ultima; ++c)
        LarguraColuna(c, largura);
}

// Call this after the column widths are set and before InserirTabela, which leaves a table without
// these cells. Widths of 100, 80 and 80 give a table width of 260.
void TFrel::AjustarLarguraTabela() {
    int soma = 0;
    for (int c = 0; c < NumColunas; ++c)
        soma += TabelaAtual.Em(0, c).LarguraPreferida;
    TabelaAtual.LarguraPreferida = soma;
}

// Writes to row 1, the second row of the two that CriarTabela makes. Other rows, styles or
// alignments go through TextoCelulaEx.
void TFrel::TextoCelula(std::string_view texto, int coluna) {
    TextoCelulaEx(texto, 1, coluna, TX_NORMAL, PR_DIREITA);
}

void TFrel::TextoCelulaEx(std::string_view texto, int linha, int coluna, int estiloTexto, int estiloParagrafo) {
    // Encoded at once: a table of results adds one of these per value.
    TabelaAtual.AcrescentarParagrafo(linha, coluna, texto, estiloTexto, estiloParagrafo);
}

void TFrel::InserirTabela() {
    Saida.AdicionarTabela(TabelaAtual);
    // An empty table takes its place and releases the cells, so CriarTabelaLinhas must run again
    // before more cells are filled.
    TabelaAtual = plat::TabelaRvf();
}

// Drops the table being filled without writing anything to the report.
void TFrel::DescartarTabela() {
    TabelaAtual = plat::TabelaRvf();
}

void TFrel::Cabecalho() {
    Quebra();
    Paragrafo("Quelmar 3D / ANÁLISE", TX_TITULO, PR_CENTRALIZADO);
    const auto texto = [](const char* t) {
        // A header buffer that was not set prints its label with nothing after it.
        return t ? std::string(t, strnlen(t, TamanhoCabecalhoRelatorio - 1)) : std::string();
    };
    Paragrafo("Cliente: " + texto(CabecalhoCliente), TX_NORMAL, PR_ESQUERDA);
    Paragrafo("Obra: " + texto(CabecalhoObra), TX_NORMAL, PR_ESQUERDA);
    Paragrafo("Trabalho: " + texto(CabecalhoTrabalho), TX_NORMAL, PR_ESQUERDA);
    Paragrafo("Responsável: " + texto(CabecalhoResponsavel), TX_NORMAL, PR_ESQUERDA);
    // Date and time come from one clock reading, so they agree even around midnight. Their format
    // follows the system locale and differs between machines.
    const QDateTime agora = QDateTime::fromMSecsSinceEpoch(plat::RelogioAtual().MilissegundosEpoca());
    const QLocale local = QLocale::system();
    Paragrafo("Data: " + plat::QStringParaAnsi(local.toString(agora.date(), QLocale::ShortFormat)), TX_NORMAL,
              PR_ESQUERDA);
    Paragrafo("Hora: " + plat::QStringParaAnsi(local.toString(agora.time(), QLocale::ShortFormat)), TX_NORMAL,
              PR_ESQUERDA);
    Quebra();
    LinhaEmBranco();
}

} // namespace segora
