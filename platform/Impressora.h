#pragma once
// The printer service: the installed printers of the system and, always last, a PDF file, so
// that a machine without printers still prints. Pages are drawn on a CanvasImpressora that
// the service opens for one job. Texts are Windows-1252.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace plat {

class CanvasImpressora;

// The entry of the PDF file in the list of printers.
inline constexpr const char* NomeImpressoraPdf = "Arquivo PDF";

class ServicoImpressora {
public:
    virtual ~ServicoImpressora() = default;

    // The printers by name, the PDF file last.
    virtual std::vector<std::string> Nomes() const = 0;
    // Position of the current printer in Nomes().
    virtual int Atual() const = 0;
    // Makes a printer current; a position outside the list is ignored.
    virtual void Selecionar(int indice) = 0;
    virtual bool Paisagem() const = 0;
    virtual void DefinirPaisagem(bool paisagem) = 0;
    virtual int Copias() const = 0;
    virtual void DefinirCopias(int copias) = 0;
    // The printable page of the current printer in its device pixels, in the orientation set.
    virtual int LarguraPagina() const = 0;
    virtual int AlturaPagina() const = 0;
    // Device pixels per inch, and the printable width in millimetres.
    virtual int Resolucao() const = 0;
    virtual double LarguraMm() const = 0;
    // The set-up dialog of the current printer; true when the user confirmed it.
    virtual bool Configurar(QWidget* dono) = 0;
    // Opens one print job on the current printer with the settings above. The PDF file asks
    // for the file's name first (plat::Ui()). nullptr when there is no job: `erro` then holds
    // the reason, or is empty when the user cancelled the choice of the file.
    virtual std::unique_ptr<CanvasImpressora> IniciarTrabalho(std::string_view titulo, std::string& erro) = 0;
};

// The current service: the Qt one unless another was installed.
ServicoImpressora& Impressora();
// Installs a service owned from now on; nullptr restores the default.
void DefinirImpressora(std::unique_ptr<ServicoImpressora> servico);

// The service over the system's printers (Qt's printer support) and the PDF writer.
class ImpressoraQt : public ServicoImpressora {
public:
    ImpressoraQt();
    ~ImpressoraQt() override;

    std::vector<std::string> Nomes() const override;
    int Atual() const override { return atual_; }
    void Selecionar(int indice) override;
    bool Paisagem() const override { return paisagem_; }
    void DefinirPaisagem(bool paisagem) override;
    int Copias() const override { return copias_; }
    void DefinirCopias(int copias) override;
    int LarguraPagina() const override;
    int AlturaPagina() const override;
    int Resolucao() const override;
    double LarguraMm() const override;
    bool Configurar(QWidget* dono) override;
    std::unique_ptr<CanvasImpressora> IniciarTrabalho(std::string_view titulo, std::string& erro) override;

    // Resolution of the PDF file's pages.
    static constexpr int ResolucaoPdf = 600;

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
    std::vector<std::string> impressoras_; // installed, without the PDF file
    int atual_ = 0;
    bool paisagem_ = false;
    int copias_ = 1;
};

} // namespace plat
