#pragma once
// The print set-up form: prints the area of the drawing that the view's print command picked,
// on one sheet of the chosen printer (or a PDF file), framed, with the title block and at a
// chosen or fitted scale; a preview shows the same page. The view draws the scene through
// the render callback it hands over; the form lays out the page around it.
#include <QDialog>

#include <cstdint>
#include <string>

#include "C_Gfx3D.h"
#include "CanvasImagem.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace plat {
class ServicoImpressora;
}

class TFimp : public QDialog {
public:
    using Retangulo = CGfx3D::SRetanguloImpressao;

    explicit TFimp(QWidget* dono);
    // With a printer service of the caller's, which must outlive the form.
    TFimp(QWidget* dono, plat::ServicoImpressora& impressora);
    ~TFimp() override;

    // Filled by the caller before the form is shown.
    CGfx3D::FuncaoRenderizar Renderizar;
    double XMin = 0, XMax = 0, YMax = 0, YMin = 0; // the picked area, drawing units
    double LarguraArea = 0, AlturaArea = 0;
    std::int16_t UnidadeComprimento = 1;
    plat::Fonte FontePreview;    // all of the view's text font
    plat::Fonte FonteImpressora; // its name and size

    // Laid out for the current target (printer page or preview image), its device pixels.
    double Margens[4] = {};   // left, right, top, bottom
    double AlturaLinha = 0;   // one title-block row
    Retangulo AreaDesenho;    // the scene
    Retangulo CaixaEixos;     // the axis icon, right of the title block

    // Pixels per centimetre of the printer or of the preview.
    double FatorCentimetro(bool impressora) const;
    // Margins and row for the target; CalcularAreaUtil also sets AreaDesenho from the printer page.
    void CalcularMargens(bool impressora);
    void CalcularAreaUtil();
    // One centimetre in drawing units.
    double Centimetro() const;
    // "Ajustar escala": the scale that fits the area into the printer's drawing area.
    void CalcularEscala();
    // The printer's data into the controls (and the fit, when ticked).
    void AtualizarImpressora();
    void AjustarJanela();
    // The preview page on im_preview.
    void CalcularPagina();
    // The white strips outside AreaDesenho on the target (printer page or preview image).
    void DesenharMargens(plat::Canvas& alvo, bool impressora);
    void DesenharCarimbo(plat::Canvas& alvo, double largura, double altura, double e1, double e2);

    enum class ResultadoImpressao { Impresso, NadaAImprimir, Cancelado, Falhou };
    // Before printing at a typed scale: true when the area fits the drawing area of the
    // sheet at that scale, or the user chose to print it anyway after the warning.
    bool ConfirmarAreaNaFolha();
    // Prints the page; on a failure `erro` says why.
    ResultadoImpressao ImprimirPagina(std::string& erro);

    void LerConfiguracao();
    // The print settings into the settings file; why they were not written, "" when they were.
    std::string SalvarConfiguracao();
    // What showing the form does; false (after the warning) when no printer is installed.
    bool FormShow();

    // Why the margins and the scale cannot be taken: the first of them that is not one whole
    // number, named; empty when they all are.
    std::string RecusaNumerica() const;
    void BitBtn1Click(); // "Imprimir"
    void BitBtn3Click(); // "Preview" / "Configurações"
    void bit_setClick(); // "Configurar"
    void cbx_impChange();
    void rb_Click();
    bool EmPreview() const;
    const QImage& ImagemPreview() const { return preview_.Imagem(); }

    // The view's layout of the current target for the render callback.
    CGfx3D::SPaginaImpressao Pagina();

    QWidget *pnl_cfg = nullptr, *pnl_prev = nullptr, *pnl_botoes = nullptr;
    QCheckBox *cbx_usartudo = nullptr, *cbx_fit = nullptr;
    QLineEdit *ed_esc1 = nullptr, *ed_esc2 = nullptr, *ed_copias = nullptr;
    QSpinBox* ud_copias = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QRadioButton *rb_retrato = nullptr, *rb_paisagem = nullptr;
    QLabel *im_re = nullptr, *im_pa = nullptr;
    QComboBox* cbx_imp = nullptr;
    QPushButton* bit_set = nullptr;
    QLineEdit *ed_cli = nullptr, *ed_obr = nullptr, *ed_tra = nullptr, *ed_res = nullptr;
    QLabel* im_preview = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void CriarComponentes();
    // Page size of the target in device pixels.
    double LarguraAlvo(bool impressora) const;
    double AlturaAlvo(bool impressora) const;
    void DefinirCaixaEixos();
    void LayoutAlvo(bool impressora);

    plat::ServicoImpressora& impressora_;
    plat::CanvasImagem preview_;
};

// Runs the form for the view's request (bound to CGfx3D::OnFormularioImpressao): true when
// it closed with OK, the request's texts then edited.
bool ExecutarFormularioImpressao(QWidget* dono, CGfx3D::SPedidoImpressao& pedido);
