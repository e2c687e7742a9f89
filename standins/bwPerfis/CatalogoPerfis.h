#pragma once
// The profiles library's catalogue of rolled sections, read from the text file beside the
// library (format in the file's header lines). Values stay in the file's units: mm for the
// plate dimensions, cm, cm², cm³, cm⁴ and cm⁶ for the section values, kg/m for the mass.
#include <string>
#include <string_view>
#include <vector>

enum class TipoPerfil : char { I = 'I', U = 'U', L = 'L' };

struct Perfil {
    TipoPerfil Tipo = TipoPerfil::I;
    std::string Nome;      // as the catalogue spells it: family, depth (leg) mm, mass kg/m
    std::string Familia;   // the name's leading letters, upper case ("W", "ILAM", "U", "L")
    double d = 0, bf = 0;  // depth and flange width (angles: both the leg), mm
    double tw = 0, tf = 0; // web and flange thickness (angles: both the leg's), mm
    double h = 0;          // flat web height between the fillets (angles: leg minus thickness), mm
    double A = 0;          // cm²
    double Ix = 0, Wx = 0, Zx = 0, rx = 0; // about the major axis (angles: parallel to a leg)
    double Iy = 0, Wy = 0, Zy = 0, ry = 0; // about the minor axis (angles: parallel to the other leg)
    double It = 0, Cw = 0;                 // torsion cm⁴, warping cm⁶
    double Massa = 0;                      // kg/m
    double xg = 0;   // U: web back to centroid; L: leg face to centroid; cm
    double x0 = 0;   // centroid to shear centre, cm
    double rMin = 0; // least radius of gyration (angles: about the inclined principal axis), cm
};

// The parts of a profile name that matter for finding it: the family letters and the numbers
// that follow. "W 150 x 13,0", "w150 13" and "W 150 13.0" are one profile.
struct NomePerfil {
    std::string Familia;
    std::vector<double> Numeros;
};
NomePerfil AnalisarNome(std::string_view nome);

class CatalogoPerfis {
public:
    // Reads the whole file; any line that is not a complete profile makes the catalogue
    // unusable (false) with the reason in Erro(): a half-read table would design with holes.
    bool Carregar(const std::string& caminho);
    bool Carregado() const { return !Perfis_.empty(); }
    const std::string& Erro() const { return Erro_; }

    // nullptr when the name is not in the catalogue.
    const Perfil* Procurar(std::string_view nome) const;
    // The profiles of a family, lightest first (catalogue order among equal masses).
    std::vector<const Perfil*> Familia(std::string_view familia) const;
    const std::vector<Perfil>& Perfis() const { return Perfis_; }

private:
    std::vector<Perfil> Perfis_;
    std::string Erro_;
};
