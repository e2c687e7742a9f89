#pragma once
// The report options form and the builder of the calculation report: the document with its
// style sheet, the title numbering, the ruled tables and the report header. The sections
// write through the builder's operations only.
#include "TextoRico.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace segora {

// Text styles and paragraph styles of the report's sheet, by position.
enum EstiloTextoRelatorio { TX_NORMAL = 0, TX_NEGRITO = 1, TX_TITULO = 2, TX_SUBTITULO = 3 };
enum EstiloParagrafoRelatorio { PR_ESQUERDA = 0, PR_CENTRALIZADO = 1, PR_DIREITA = 2, PR_JUSTIFICADO = 3 };

constexpr int NumSecoesRelatorio = 50;
constexpr int TamanhoCabecalhoRelatorio = 100; // 99 characters and the terminator

// The report's document with its style sheet and nothing else.
plat::DocumentoRico DocumentoRelatorioAnalise();

class TFrel : public QDialog {
public:
    // The host's operation service: index, code, buffer; answers 0 when it failed.
    using Operacao = std::function<int(int, int, void*)>;

    explicit TFrel(QWidget* dono = nullptr);
    ~TFrel() override;

    // Set by the run driver before the form is used.
    char* SecoesRelatorio = nullptr;      // 50 switches + terminator
    char* CabecalhoCliente = nullptr;     // TamanhoCabecalhoRelatorio each
    char* CabecalhoObra = nullptr;
    char* CabecalhoTrabalho = nullptr;
    char* CabecalhoResponsavel = nullptr;
    Operacao HostOperacao;

    // The report as it is built: held until the run names its file, then written to it as it
    // comes. A report of a large frame has millions of cells, which are never objects.
    plat::EscritorRvf Saida;
    // What was written so far, as a document (while it is held, before it has its file).
    plat::DocumentoRico Documento() const { return Saida.Documento(); }
    std::int32_t NumCapitulo = 0, NumSecao = 0, NumSubsecao = 0;
    // The table being filled: a table's cells are written when it is complete.
    plat::TabelaRvf TabelaAtual;
    std::int32_t NumColunas = 0;

    // Form.
    void FormShow();
    void CarregarOpcoes();
    void BitBtn1Click() { close(); }
    void FormClose();
    void SalvarOpcoes();
    void EnviarOpcoesHost();
    void LerOpcoesHost();
    void IniciarRelatorio();
    void Formatar() {}

    // Builder.
    std::string Titulo(bool l1, bool l2);
    std::string SubTitulo(bool l1, bool l2, bool l3);
    void Paragrafo(std::string texto, int estiloTexto, int estiloParagrafo);
    void Texto(std::string texto, int estiloTexto); // to the last paragraph
    void LinhaEmBranco();
    void Quebra();
    void QuebraEx(int largura, plat::EstiloRegua estilo, std::uint32_t cor);
    void CriarTabela(int colunas) { CriarTabelaLinhas(2, colunas); }
    void CriarTabelaLinhas(int linhas, int colunas);
    void LarguraColuna(int coluna, int largura);
    void LarguraColunas(int primeira, int ultima, int largura);
    void AjustarLarguraTabela();
    void TextoCelula(std::string_view texto, int coluna);
    void TextoCelulaEx(std::string_view texto, int linha, int coluna, int estiloTexto, int estiloParagrafo);
    void InserirTabela();
    void DescartarTabela();
    void Cabecalho();

    // The check boxes by switch position (nullptr where no box exists).
    std::array<QCheckBox*, NumSecoesRelatorio> Caixas{};
    QLineEdit *ed_cli = nullptr, *ed_obr = nullptr, *ed_tra = nullptr, *ed_res = nullptr;
    QCheckBox* cb_eiv = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace segora
